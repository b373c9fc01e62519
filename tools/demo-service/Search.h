#pragma once
// How the demo service searches its own records: a question matches when its text or details hold
// the word, a user when the name does; the matched word comes back between "<qem>" and "</qem>".
#include "tools/demo-service/Shapes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace demo::search {

// The text with every occurrence of the word between the marks.
std::string marked(const std::string& text, const std::string& word);

// "/search": up to five questions (newest first) and five users, each list saying whether there are more.
kit::Value combined(const Viewpoint& view, const std::string& word);
// One page of "/search/q" ("data": questions from the offset on) and of "/search/user" ("data": users).
kit::Value questionPage(const Viewpoint& view, const std::string& word, std::size_t offset, std::size_t count);
kit::Value userPage(const Viewpoint& view, const std::string& word, std::size_t offset, std::size_t count);

// The crops most asked about, most first, at most six: the popular searches.
std::vector<std::string> hotWords(const Seed& data);

} // namespace demo::search
