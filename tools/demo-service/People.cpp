/*
 * Derives the follow relations the demo service shows from a Follows map. initialFollows builds
 * the map from the seed's answers, and the JSON builders only read it. Fans are found by scanning
 * every follower's set. The people lists page over ids in ascending order, as the map and sets
 * keep them.
 */
#include "tools/demo-service/People.h"

#include <vector>

namespace demo::people {

bool follows(const Follows& graph, std::int64_t follower, std::int64_t followed)
{
    auto found = graph.find(follower);
    return found != graph.end() && found->second.contains(followed);
}

namespace {

// Scans the whole graph one follower at a time, so the fans come out in ascending id order.
std::vector<std::int64_t> fansOf(const Follows& follows, std::int64_t uid)
{
    std::vector<std::int64_t> fans;
    for (const auto& [follower, followed] : follows)
        if (followed.contains(uid))
            fans.push_back(follower);
    return fans;
}

std::vector<std::int64_t> followedBy(const Follows& follows, std::int64_t uid)
{
    auto found = follows.find(uid);
    return found == follows.end() ? std::vector<std::int64_t>{}
                                  : std::vector<std::int64_t>(found->second.begin(), found->second.end());
}

// Ids with no user in the seed are skipped, so a page can hold fewer than `count` entries. An
// offset past the end gives an empty list.
kit::Value page(const Viewpoint& view, const Follows& graph, const std::vector<std::int64_t>& ids, std::size_t offset,
    std::size_t count)
{
    kit::Value list = kit::Value::array();
    for (std::size_t i = offset; i < ids.size() && i < offset + count; ++i)
        if (const User* user = view.data.user(ids[i]))
            list.push_back(profileJSON(view, graph, *user));
    return {{"list", std::move(list)}};
}

} // namespace

Follows initialFollows(const Seed& data)
{
    Follows graph;
    for (const auto& answer : data.answers) {
        const Question* question = data.question(answer.qid);
        // Answers to unknown questions add no follow, and neither do askers answering their own
        // question. Several answers by the same replier add the follow once, as the set keeps one.
        if (question && question->asker != answer.replier)
            graph[question->asker].insert(answer.replier);
    }
    return graph;
}

kit::Value profileJSON(const Viewpoint& view, const Follows& graph, const User& user)
{
    kit::Value json = userJSON(view, user);
    json["followed"] = follows(graph, view.viewer, user.id) ? 1 : 0;
    json["isFans"] = follows(graph, user.id, view.viewer) ? 1 : 0;
    // Both counts are sent as text, e.g. "3", not as numbers.
    json["fanscount"] = std::to_string(fansOf(graph, user.id).size());
    json["followcount"] = std::to_string(followedBy(graph, user.id).size());
    return json;
}

kit::Value fansPage(
    const Viewpoint& view, const Follows& graph, std::int64_t uid, std::size_t offset, std::size_t count)
{
    return page(view, graph, fansOf(graph, uid), offset, count);
}

kit::Value followedPage(
    const Viewpoint& view, const Follows& graph, std::int64_t uid, std::size_t offset, std::size_t count)
{
    return page(view, graph, followedBy(graph, uid), offset, count);
}

} // namespace demo::people
