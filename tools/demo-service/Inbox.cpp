/*
 * Keeps a list of sample notifications for each viewer, built from the seed's questions on the
 * viewer's first visit, and answers the three message paths from it. A seeded viewer's list gets
 * one message per Kind, each tied to a question, newest first. Later calls page through that list,
 * delete one message by id or clear it. Every access holds mutex_, and lastId_ numbers messages
 * across all viewers.
 */
#include "tools/demo-service/Inbox.h"

#include <algorithm>
#include <charconv>

namespace demo {
namespace {

struct Kind {
    std::int64_t type;
    const char* title;
    const char* content;
    bool aboutAnAnswer; // names the answerer whose conversation it is
};

// Order matters: messages are made in this order and each is inserted at the front, so the last
// kind listed is shown first.
const Kind kKinds[] = {
    {100, "问题动态", "你的问题有了新的浏览和关注", false},
    {101, "新回答", "专家回答了你的问题，快去看看吧", true},
    {110, "系统通知", "Tillora新版本上线了，病虫害识别更准更快", false},
    {111, "回答被采纳", "你的回答被提问者采纳了", true},
    {112, "回答被赞同", "有人赞同了你的回答", true},
    {113, "新追问", "提问者追问了你", true},
    {114, "专家点评", "专家点评了这个问题下的回答", true},
    {115, "问题被推荐", "你的问题被推荐到首页", false},
    {116, "问题被收藏", "有人收藏了你的问题", false},
    {117, "问题上热门", "你的问题上了热门", false},
    {118, "问题被关注", "有人关注了你的问题", false},
    {119, "新消息", "你有一条新的对话消息", true},
};

// Parses a whole decimal parameter. An absent or empty value, trailing characters or a value out
// of range give none: "20x" gives none.
std::optional<std::int64_t> number(const Call& call, const std::string& name)
{
    auto it = call.params.find(name);
    if (it == call.params.end())
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    if (error != std::errc() || end != it->second.data() + it->second.size())
        return std::nullopt;
    return value;
}

} // namespace

Inbox::Inbox(const Seed& seed)
{
    for (const auto& question : seed.questions) {
        auto answers = seed.answersOf(question.id);
        // The replier is the first answer's, or 0 when the question has no answer; 0 later marks
        // questions without one.
        subjects_.push_back(
            {question.id, question.content, question.asker, answers.empty() ? 0 : answers.front()->replier});
    }
    for (const auto& user : seed.users)
        seeded_.insert(user.id);
}

std::vector<kit::Value>& Inbox::messagesOf(std::int64_t viewer)
{
    // try_emplace makes the list once, so a later call, even after a clear, returns it as it is
    // and a cleared inbox stays empty. A viewer not in the seed, or a seed without questions, gets
    // an empty list.
    auto [inbox, made] = inboxes_.try_emplace(viewer);
    if (!made || subjects_.empty() || !seeded_.contains(viewer))
        return inbox->second;
    // The viewer's own questions first, then those with an answer.
    std::vector<const Subject*> ordered;
    for (const auto& subject : subjects_)
        ordered.push_back(&subject);
    // Pairs compare in descending order: own questions with an answer, then own without, then
    // others' with, then others' without. stable_sort keeps seed order within each group.
    std::stable_sort(ordered.begin(), ordered.end(), [viewer](const Subject* a, const Subject* b) {
        return std::pair(a->asker == viewer, a->replier != 0) > std::pair(b->asker == viewer, b->replier != 0);
    });
    std::size_t next = 0;
    for (const Kind& kind : kKinds) {
        // With fewer questions than the 12 kinds, the subjects repeat: 3 questions give q1, q2,
        // q3, q1 and so on.
        const Subject& subject = *ordered[next++ % ordered.size()];
        kit::Value message = {{"id", ++lastId_}, {"type", kind.type}, {"extraId1", std::stoll(subject.qid)},
            {"extraId2", kind.aboutAnAnswer ? subject.replier : 0}, {"typeTitle", kind.title}, {"title", subject.title},
            {"content", kind.content}, {"createtime", std::to_string(1'700'000'000 + lastId_)}};
        inbox->second.insert(inbox->second.begin(), std::move(message)); // newest first
    }
    return inbox->second;
}

std::optional<Reply> Inbox::answer(const std::string& path, const Call& call, std::int64_t viewer)
{
    if (path != "/usermsg/list2" && path != "/usermsg/submit/del" && path != "/usermsg/submit/clear")
        return std::nullopt;
    // Checked before the lock, so an unsigned viewer gets failure 3 and no inbox is made.
    if (viewer == 0)
        return failure(3);
    std::lock_guard lock(mutex_);
    auto& messages = messagesOf(viewer);
    Reply reply;
    if (path == "/usermsg/list2") {
        // pn is an offset clamped to the list's size, and rn is a count clamped to 1..50 that
        // defaults to 20. On 12 messages, pn 15 rn 10 gives an empty page, and pn 5 rn 10 gives
        // messages 5 to 11.
        const auto first = std::clamp<std::int64_t>(number(call, "pn").value_or(0), 0, std::int64_t(messages.size()));
        const auto count = std::clamp<std::int64_t>(number(call, "rn").value_or(20), 1, 50);
        const auto last = std::min<std::int64_t>(first + count, std::int64_t(messages.size()));
        kit::Value list = kit::Value::array();
        for (auto i = first; i < last; ++i)
            list.push_back(messages[std::size_t(i)]);
        reply.payload["list"] = std::move(list);
    } else if (path == "/usermsg/submit/del") {
        auto id = number(call, "id");
        auto found = std::find_if(
            messages.begin(), messages.end(), [&](const kit::Value& message) { return id && message["id"] == *id; });
        if (found == messages.end())
            return failure(4);
        messages.erase(found);
    } else {
        messages.clear();
    }
    return reply;
}

} // namespace demo
