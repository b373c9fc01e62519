/*
 * Turns seed records into the JSON objects the app reads, always through a Viewpoint that supplies
 * the records, the base URL put before every picture path, and the viewer whose id decides the
 * per-viewer fields. The public builders nest one another: questions and answers embed the full
 * user object of their asker or replier through userJSON, which embeds the user's crops through
 * cropJSON, and conversationJSON builds its message list with the private messageJSON. Counts and
 * times go out as decimal text through count, flags as 0 or 1, and fields the service does not
 * model get fixed empty or zero values. Nothing here changes the seed.
 */
#include "tools/demo-service/Shapes.h"

#include <algorithm>

namespace demo {
namespace {

// Takes one side of each picture, thumbnail or full size as the member pointer chooses, and makes
// it an absolute address in the pictures' order. With base B and thumb "/img/a_t.jpg" the entry is
// B followed by "/img/a_t.jpg"; no pictures give an empty array.
kit::Value addresses(const Viewpoint& view, const std::vector<Picture>& pictures, std::string Picture::*which)
{
    kit::Value list = kit::Value::array();
    for (const auto& picture : pictures)
        list.push_back(view.baseURL + picture.*which);
    return list;
}

// The app expects counts and times as text, so 42 goes out as "42".
std::string count(std::int64_t number)
{
    return std::to_string(number);
}

// Message records only whether the replier sent it, so the caller works out and passes the
// sender's uid. The fields after picUrls are fixed values the service never fills.
kit::Value messageJSON(const Viewpoint& view, const std::string& id, bool byReplier, const std::string& content,
    std::int64_t sendtime, std::int64_t uid, const std::vector<Picture>& pics)
{
    return {
        {"id", id},
        {"isreply", byReplier ? 1 : 0},
        {"content", content},
        {"sendtime", count(sendtime)},
        {"uid", uid},
        {"picThumbs", addresses(view, pics, &Picture::thumb)},
        {"picUrls", addresses(view, pics, &Picture::full)},
        {"fangan", ""},
        {"yiju", ""},
        {"zhengzhuang", ""},
        {"is_adopy", "0"},
        {"rid", ""},
        {"links", kit::Value::array()},
        {"inkWords", kit::Value::array()},
    };
}

} // namespace

// The thumbnail is the drawn picture named after the key: key "7" uses drawnPicture("crop7"),
// whose thumbnail path gets the base URL in front.
kit::Value cropJSON(const Viewpoint& view, const Crop& crop)
{
    return {{"key", crop.key}, {"name", crop.name}, {"py", crop.py},
        {"picThumb", view.baseURL + drawnPicture("crop" + crop.key).thumb}};
}

// Keeps the seed's order of categories and, within each, of plants.
kit::Value catalogueJSON(const Viewpoint& view)
{
    kit::Value categories = kit::Value::array();
    for (const auto& category : view.data.catalogue) {
        kit::Value plants = kit::Value::array();
        for (const auto& crop : category.plants)
            plants.push_back(cropJSON(view, crop));
        categories.push_back({{"fenlei", category.fenlei}, {"plants", std::move(plants)}});
    }
    return categories;
}

// The three counts scan every question and answer on each call, so the cost grows with the seed;
// hot counts only this user's answers marked istuijian. Crop keys that find no crop are dropped
// from gzzuowu without error.
kit::Value userJSON(const Viewpoint& view, const User& user)
{
    const Seed& data = view.data;
    auto asked = std::count_if(
        data.questions.begin(), data.questions.end(), [&](const Question& q) { return q.asker == user.id; });
    auto answered =
        std::count_if(data.answers.begin(), data.answers.end(), [&](const Answer& a) { return a.replier == user.id; });
    auto hot = std::count_if(
        data.answers.begin(), data.answers.end(), [&](const Answer& a) { return a.replier == user.id && a.istuijian; });
    kit::Value crops = kit::Value::array();
    for (const auto& key : user.crops) {
        if (const Crop* crop = data.crop(key))
            crops.push_back(cropJSON(view, *crop));
    }
    // mycode is withheld from other viewers in the same way as the phone.
    bool self = view.viewer == user.id;
    return {
        {"id", user.id},
        {"name", user.name},
        {"phone", self ? user.phone : ""}, // a number is shown only to its owner
        {"mycode", self ? user.mycode : ""},
        {"portrait", "u" + std::to_string(user.id)},
        {"portraitThumb", view.baseURL + user.portrait.thumb},
        {"portraitUrl", view.baseURL + user.portrait.full},
        {"area", user.area},
        {"experttype", user.expert ? 1 : 0},
        {"utype", user.expert ? 2 : 1},
        {"level", user.expert ? 5 : 1},
        {"hasExpert", user.expert ? 1 : 0},
        {"isAdmin", 0},
        {"followed", 0},
        {"isFans", 0},
        {"sex", user.sex},
        {"express", user.express},
        {"intro", user.intro},
        {"haunt", user.haunt},
        {"character", user.character},
        {"loginDays", user.loginDays},
        {"qcount", count(asked)},
        {"rcount", count(answered)},
        {"hotrcount", count(hot)},
        {"fanscount", "0"},
        {"followcount", "0"},
        {"inviteucount", "0"},
        {"score", "0"},
        {"gzzuowu", std::move(crops)},
        {"etInfo", kit::Value::object()},
        {"block", kit::Value::object()},
        {"urole", kit::Value::object()},
    };
}

// The asker is JSON null when its id has no user record, and replycount is the number of answers
// answersOf finds for this question.
kit::Value questionJSON(const Viewpoint& view, const Question& question)
{
    kit::Value asker = nullptr;
    if (const User* user = view.data.user(question.asker))
        asker = userJSON(view, *user);
    // A viewer with no favourites entry gets is_fav 0; find is used because the seed is const
    // here.
    auto favourites = view.data.favourites.find(view.viewer);
    bool favourite = favourites != view.data.favourites.end() && favourites->second.contains(question.id);
    return {
        {"item_type", 1},
        {"id", question.id},
        {"content", question.content},
        {"extra", question.extra},
        {"crop", question.crop},
        {"district", question.district},
        {"area", question.area},
        {"createtime", count(question.createtime)},
        {"replycount", count(static_cast<std::int64_t>(view.data.answersOf(question.id).size()))},
        {"viewcount", count(question.viewcount)},
        {"picThumbs", addresses(view, question.pics, &Picture::thumb)},
        {"picUrls", addresses(view, question.pics, &Picture::full)},
        {"good", question.good ? 1 : 0},
        {"hascn", question.hascn ? 1 : 0},
        {"hastj", question.hastj ? 1 : 0},
        {"isfb", question.isfb ? 1 : 0},
        {"is_fav", favourite ? 1 : 0},
        {"lat", question.lat},
        {"lon", question.lon},
        {"category", "0"},
        {"recommended", "0"},
        {"state", "1"},
        {"asker", std::move(asker)},
    };
}

// talkcount counts only the follow-ups kept under (question id, replier), not the answer itself,
// so an answer nobody has followed up has talkcount 0; haszan and hasdisapproval are per viewer.
kit::Value answerJSON(const Viewpoint& view, const Answer& answer)
{
    kit::Value replier = nullptr;
    if (const User* user = view.data.user(answer.replier))
        replier = userJSON(view, *user);
    auto followUps = view.data.conversations.find({answer.qid, answer.replier});
    auto talkcount = followUps == view.data.conversations.end() ? 0 : followUps->second.size();
    return {
        {"id", answer.id},
        {"qid", answer.qid},
        {"content", answer.content},
        {"replytime", count(answer.replytime)},
        {"zancount", count(answer.zancount)},
        {"disapproval", count(answer.disapproval)},
        {"haszan", answer.agreedBy.contains(view.viewer) ? 1 : 0},
        {"hasdisapproval", answer.disagreedBy.contains(view.viewer) ? 1 : 0},
        {"istuijian", answer.istuijian ? 1 : 0},
        {"recommended", answer.recommended},
        {"isofficial", 0},
        {"talkcount", talkcount},
        {"picThumbs", addresses(view, answer.pics, &Picture::thumb)},
        {"picUrls", addresses(view, answer.pics, &Picture::full)},
        {"replier", std::move(replier)},
    };
}

// The activity's single picture goes out as one-element arrays, picUrls and pics carrying the same
// full-size address; created_time repeats the start time.
kit::Value activityJSON(const Viewpoint& view, const Activity& activity)
{
    kit::Value full = kit::Value::array({view.baseURL + activity.picture.full});
    return {
        {"item_type", 2},
        {"id", activity.id},
        {"title", activity.title},
        {"description", activity.description},
        {"url", view.baseURL + activity.url},
        {"status", activity.status},
        {"picThumbs", kit::Value::array({view.baseURL + activity.picture.thumb})},
        {"picUrls", full},
        {"pics", full},
        {"created_time", count(activity.startTime)},
        {"start_time", count(activity.startTime)},
        {"end_time", count(activity.endTime)},
        {"publisher", kit::Value::object()},
    };
}

// The follow-ups are read only inside the answer's branch, so when the replier has no answer to
// this question the list is empty. Each follow-up's uid is the replier's when byReplier is set and
// the question's asker's otherwise, and the asker is null when that user is missing.
kit::Value conversationJSON(const Viewpoint& view, const Question& question, const User& replier)
{
    kit::Value list = kit::Value::array();
    if (const Answer* answer = view.data.answerOf(question.id, replier.id)) {
        list.push_back(
            messageJSON(view, answer->id, true, answer->content, answer->replytime, replier.id, answer->pics));
        auto followUps = view.data.conversations.find({question.id, replier.id});
        if (followUps != view.data.conversations.end()) {
            for (const auto& message : followUps->second)
                list.push_back(messageJSON(view, message.id, message.byReplier, message.content, message.sendtime,
                    message.byReplier ? replier.id : question.asker, message.pics));
        }
    }
    kit::Value asker = nullptr;
    if (const User* user = view.data.user(question.asker))
        asker = userJSON(view, *user);
    return {{"asker", std::move(asker)}, {"replier", userJSON(view, replier)}, {"list", std::move(list)}};
}

} // namespace demo
