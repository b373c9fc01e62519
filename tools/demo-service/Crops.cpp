// The signed-in user's followed crops: saving them, and the questions asked about them.
#include "tools/demo-service/Store.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace demo {
namespace {

// The most crops one call may name; a longer list is refused, not cut.
constexpr std::size_t kMostCrops = 50;

Reply refused()
{
    Reply reply;
    reply.errNo = 1;
    reply.errmsg = "参数错误";
    return reply;
}

} // namespace

Reply Store::followCrops(const Call& call, std::int64_t viewer)
{
    auto field = call.params.find("gzzuowu");
    if (field == call.params.end())
        return refused();
    std::vector<std::string> keys;
    std::istringstream list(field->second);
    // An empty field yields no keys and so clears the followed crops.
    for (std::string key; std::getline(list, key, ',');) {
        // One unknown key, or a 51st key, refuses the whole call before anything is assigned, so
        // the saved crops stay as they were.
        if (!data_.crop(key) || keys.size() >= kMostCrops)
            return refused();
        keys.push_back(key);
    }
    data_.user(viewer)->crops = std::move(keys);
    return Reply{};
}

Reply Store::cropQuestions(const Call& call, std::int64_t viewer)
{
    // Questions carry a crop's name, not its key, so the followed keys become names first; the set
    // also merges keys that share a name.
    std::set<std::string> names;
    for (const auto& key : data_.user(viewer)->crops)
        names.insert(data_.crop(key)->name);
    std::vector<const Question*> newestFirst;
    for (const auto& question : data_.questions)
        if (names.count(question.crop))
            newestFirst.push_back(&question);
    // createtime is compared as stored, and std::sort is not stable, so questions with equal times
    // come in no fixed order.
    std::sort(newestFirst.begin(), newestFirst.end(),
        [](const Question* a, const Question* b) { return a->createtime > b->createtime; });
    Reply reply;
    reply.payload["list"] = questionPage(call, viewer, newestFirst);
    return reply;
}

} // namespace demo
