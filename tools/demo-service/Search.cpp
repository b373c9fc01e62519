/*
 * Searches the seed's questions and users by plain byte substring, marks each match, and slices
 * the results into pages. matchingQuestions and matchingUsers gather pointers into view.data.
 * slice turns a range of them into JSON with the given converter; combined, questionPage and
 * userPage only choose the range. hotWords ranks crops by how many questions name them.
 */
#include "tools/demo-service/Search.h"

#include <algorithm>
#include <map>

namespace demo::search {
namespace {

constexpr std::size_t kCombinedCount = 5;
constexpr std::size_t kHotCount = 6;

bool holds(const std::string& text, const std::string& word)
{
    // An empty word matches nothing, so an empty search returns empty lists.
    return !word.empty() && text.find(word) != std::string::npos;
}

std::vector<const Question*> matchingQuestions(const Seed& data, const std::string& word)
{
    std::vector<const Question*> found;
    for (const auto& question : data.questions)
        if (holds(question.content, word) || holds(question.extra, word))
            found.push_back(&question);
    // Newest first by createtime. std::sort is not stable, so questions with equal times may come
    // in any order.
    std::sort(
        found.begin(), found.end(), [](const Question* a, const Question* b) { return a->createtime > b->createtime; });
    return found;
}

std::vector<const User*> matchingUsers(const Seed& data, const std::string& word)
{
    // Users stay in the seed's order.
    std::vector<const User*> found;
    for (const auto& user : data.users)
        if (holds(user.name, word))
            found.push_back(&user);
    return found;
}

kit::Value itemJSON(const Question& question, const std::string& word)
{
    return {{"id", question.id}, {"content", marked(question.content, word)}, {"extra", marked(question.extra, word)}};
}

kit::Value userItemJSON(const Viewpoint& view, const User& user, const std::string& word)
{
    kit::Value json = userJSON(view, user);
    json["name"] = marked(user.name, word);
    return json;
}

template <class Record, class ToJSON>
kit::Value slice(const std::vector<const Record*>& records, std::size_t offset, std::size_t count, ToJSON toJSON)
{
    kit::Value list = kit::Value::array();
    // Stops at the end of records or after count items, whichever comes first. An offset past the
    // end gives an empty array.
    for (std::size_t i = offset; i < records.size() && i < offset + count; ++i)
        list.push_back(toJSON(*records[i]));
    return list;
}

} // namespace

std::string marked(const std::string& text, const std::string& word)
{
    // Without this check, an empty word would be found at every position and the loop would never
    // advance.
    if (word.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    // Occurrences are taken left to right without overlap: "aaa" with "aa" gives "<qem>aa</qem>a".
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, from)) {
        result += text.substr(from, at - from) + "<qem>" + word + "</qem>";
        from = at + word.size();
    }
    return result + text.substr(from);
}

kit::Value combined(const Viewpoint& view, const std::string& word)
{
    auto questions = matchingQuestions(view.data, word);
    auto users = matchingUsers(view.data, word);
    return {
        {"q",
            {{"hasMore", questions.size() > kCombinedCount},
                {"data", slice(questions, 0, kCombinedCount, [&](const Question& q) { return itemJSON(q, word); })}}},
        {"u", {{"hasMore", users.size() > kCombinedCount}, {"data", slice(users, 0, kCombinedCount, [&](const User& u) {
                                                                return userItemJSON(view, u, word);
                                                            })}}}};
}

kit::Value questionPage(const Viewpoint& view, const std::string& word, std::size_t offset, std::size_t count)
{
    return {{"data", slice(matchingQuestions(view.data, word), offset, count, [&](const Question& q) {
                 return itemJSON(q, word);
             })}};
}

kit::Value userPage(const Viewpoint& view, const std::string& word, std::size_t offset, std::size_t count)
{
    return {{"data", slice(matchingUsers(view.data, word), offset, count, [&](const User& u) {
                 return userItemJSON(view, u, word);
             })}};
}

std::vector<std::string> hotWords(const Seed& data)
{
    std::map<std::string, int> asked;
    for (const auto& question : data.questions)
        if (!question.crop.empty())
            ++asked[question.crop];
    std::vector<std::pair<std::string, int>> ranked(asked.begin(), asked.end());
    // The stable sort keeps ties in the map's alphabetical order. Questions with an empty crop are
    // not counted.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> words;
    for (std::size_t i = 0; i < ranked.size() && i < kHotCount; ++i)
        words.push_back(ranked[i].first);
    return words;
}

} // namespace demo::search
