#pragma once
// The demo service's records, read from seed.json. Times in the seed are seconds before the service
// started, so the sample data always looks recent.
#include "kit/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace demo {

// A picture as two paths on the service: the thumbnail and the full-size picture.
struct Picture {
    std::string thumb;
    std::string full;
};

struct Crop {
    std::string key;
    std::string name;
    std::string py;
};

struct Category {
    std::string fenlei;
    std::vector<Crop> plants;
};

struct User {
    std::int64_t id = 0;
    std::string name;
    std::string phone;
    std::string password;
    bool expert = false;
    std::int64_t sex = 0;
    std::string area, haunt, character, express, intro, mycode;
    std::vector<std::string> crops; // keys into the catalogue
    std::int64_t loginDays = 0;
    Picture portrait;
};

struct Question {
    std::string id;
    std::int64_t asker = 0;
    std::string content, extra, crop, district, area;
    std::int64_t createtime = 0;
    std::int64_t lat = 0, lon = 0;
    std::vector<Picture> pics;
    bool good = false, hascn = false, hastj = false, isfb = false;
    std::int64_t viewcount = 0;
};

// An answer is also the first message of the conversation between the asker and its replier.
struct Answer {
    std::string id;
    std::string qid;
    std::int64_t replier = 0;
    std::string content;
    std::int64_t replytime = 0;
    std::int64_t zancount = 0, disapproval = 0;
    bool istuijian = false;
    std::string recommended = "0";
    std::vector<Picture> pics;
    std::set<std::int64_t> agreedBy, disagreedBy;
};

// A follow-up message after the answer.
struct Message {
    std::string id;
    bool byReplier = false;
    std::string content;
    std::int64_t sendtime = 0;
    std::vector<Picture> pics;
};

struct Activity {
    std::string id;
    std::size_t feedIndex = 0; // its place among the first page's questions
    std::string title, description, url, status;
    Picture picture;
    std::int64_t startTime = 0, endTime = 0;
};

// A grant a social platform issued, as its sign-in service knows it: a WeChat code for one WeChat
// account, or a QQ access token for one open id.
struct SocialGrant {
    std::string platform; // "weixin" or "qq"
    std::string account; // WeChat's account id, or the QQ open id
    std::string grant; // the code or the token
    std::string name; // the account's name on the platform
};

// (question id, replier id): the follow-ups of one answer.
using ConversationKey = std::pair<std::string, std::int64_t>;

struct Seed {
    std::int64_t sampleUser = 0;
    kit::Value appinfo; // the start-up answer's fixed fields
    std::string eventId;
    std::vector<Category> catalogue;
    std::vector<User> users;
    std::vector<Question> questions;
    std::vector<Answer> answers;
    std::map<ConversationKey, std::vector<Message>> conversations;
    std::vector<Activity> activities;
    std::map<std::int64_t, std::set<std::string>> favourites;
    std::string objectKeyId, objectKeySecret; // the object store's key pair the app signs uploads with
    std::vector<SocialGrant> socialGrants; // the stand-in platforms' record of what they issued
    // Every picture the seed names, by its name under /img/, with the text drawn on it.
    std::map<std::string, std::string> pictureLabels;

    // Look-ups; nullptr when there is no such record.
    const User* user(std::int64_t id) const;
    User* user(std::int64_t id);
    const User* userWithPhone(const std::string& phone) const;
    const Question* question(const std::string& id) const;
    Question* question(const std::string& id);
    Answer* answer(const std::string& id);
    const Answer* answerOf(const std::string& qid, std::int64_t replier) const;
    const Crop* crop(const std::string& key) const;
    // The answers of a question, newest first.
    std::vector<const Answer*> answersOf(const std::string& qid) const;
};

// The path of a drawn picture: "/img/<name>.jpg", its thumbnail "/img/<name>_t.jpg".
Picture drawnPicture(const std::string& name);

// The seed.json of the checkout the program was built from.
std::filesystem::path seedInSources();

// Throws std::runtime_error when the file cannot be read or a record lacks what the service needs.
Seed loadSeed(const std::filesystem::path& file, std::int64_t startTime);

} // namespace demo
