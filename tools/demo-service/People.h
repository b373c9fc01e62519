#pragma once
// Who follows whom on the demo service, and the user cards and people lists drawn from it. At start
// every asker follows the users who answered their questions; follows made while it runs are kept
// until it stops.
#include "tools/demo-service/Shapes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

namespace demo::people {

// Follower -> the users they follow.
using Follows = std::map<std::int64_t, std::set<std::int64_t>>;

Follows initialFollows(const Seed& data);
bool follows(const Follows& graph, std::int64_t follower, std::int64_t followed);

// A user as the viewer sees them: whether each follows the other, and the counts of both directions.
kit::Value profileJSON(const Viewpoint& view, const Follows& follows, const User& user);

// "list": a page of the user's fans, or of the users they follow, in id order.
kit::Value fansPage(
    const Viewpoint& view, const Follows& follows, std::int64_t uid, std::size_t offset, std::size_t count);
kit::Value followedPage(
    const Viewpoint& view, const Follows& follows, std::int64_t uid, std::size_t offset, std::size_t count);

} // namespace demo::people
