#pragma once
// The address-book friends on the demo service: the numbers a phone sends are matched against the
// users' numbers, with or without the country prefix 86.
#include "tools/demo-service/Shapes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace demo::friends {

// How the viewer and a user stand: 1 neither follows the other, 2 the viewer follows the user,
// 3 the user follows the viewer, 4 both.
using Relation = std::function<std::int64_t(const User&)>;

// "data": one entry per number of the comma-separated list, in its order, each carrying the number
// it answers ("phone"): a user's "id", "name", "portraitThumb" and "rel", or for a number of nobody
// (and the viewer's own) "id" 0, empty texts and "rel" 0.
kit::Value matchContacts(const Viewpoint& view, const std::string& phones, const Relation& relation);

} // namespace demo::friends
