/*
 * Builds the Seed from a JSON file in one pass. loadSeed reads and checks the top level, then each
 * reader appends its records. The readers turn each "ago" offset into a time before startTime and
 * register every picture's name and label in pictureLabels. A missing required field or a value of
 * the wrong type ends the load with a runtime_error that says what was wrong. The lookup methods
 * scan their vectors in order and return pointers into them, or nullptr when nothing matches.
 */
#include "tools/demo-service/Seed.h"

#include "kit/foundation/Paths.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace demo {
namespace {

// The first character of a UTF-8 text: a portrait shows the first character of the user's name.
std::string firstCharacter(const std::string& text)
{
    if (text.empty())
        return {};
    auto lead = static_cast<unsigned char>(text[0]);
    // The length comes from the lead byte: below 0x80 one byte, below 0xE0 two, below 0xF0 three,
    // else four. For example, 0xE4 gives three. substr clamps a text shorter than that.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, length);
}

const kit::Value& required(const kit::Value& record, const char* key)
{
    auto it = record.find(key);
    // A key present with a null value counts as missing. The message carries the whole record so
    // the bad entry can be found.
    if (it == record.end() || it->is_null())
        throw std::runtime_error(std::string("seed: a record lacks \"") + key + "\": " + record.dump());
    return *it;
}

// Seeded pictures of one record: "<prefix>_1", "<prefix>_2"... labelled with the given text.
std::vector<Picture> numberedPictures(
    Seed& seed, const std::string& prefix, std::int64_t count, const std::string& label)
{
    std::vector<Picture> pictures;
    // A count of zero or less gives no pictures. Prefix "q7" and count 2 give "q7_1" and "q7_2",
    // both with the same label.
    for (std::int64_t i = 1; i <= count; ++i) {
        std::string name = prefix + "_" + std::to_string(i);
        seed.pictureLabels[name] = label;
        pictures.push_back(drawnPicture(name));
    }
    return pictures;
}

void readCatalogue(Seed& seed, const kit::Value& json)
{
    for (const auto& category : json.value("catalogue", kit::Value::array())) {
        Category made{required(category, "fenlei").get<std::string>(), {}};
        // A category without "plants" is still added, with no crops.
        for (const auto& plant : category.value("plants", kit::Value::array())) {
            // Every crop carries its pinyin: the app's crop search reads it.
            Crop crop{required(plant, "key").get<std::string>(), required(plant, "name").get<std::string>(),
                required(plant, "py").get<std::string>()};
            // A crop's picture is named "crop" followed by its key and labelled with the crop's
            // name.
            seed.pictureLabels["crop" + crop.key] = crop.name;
            made.plants.push_back(std::move(crop));
        }
        seed.catalogue.push_back(std::move(made));
    }
}

void readUsers(Seed& seed, const kit::Value& json)
{
    for (const auto& record : json.value("users", kit::Value::array())) {
        User user;
        user.id = required(record, "id").get<std::int64_t>();
        user.name = required(record, "name").get<std::string>();
        // Only id and name are required; every other field falls back to an empty, false or zero
        // value.
        user.phone = record.value("phone", "");
        user.password = record.value("password", "");
        user.expert = record.value("expert", false);
        user.sex = record.value("sex", 0);
        user.area = record.value("area", "");
        user.haunt = record.value("haunt", "");
        user.character = record.value("character", "");
        user.express = record.value("express", "");
        user.intro = record.value("intro", "");
        user.mycode = record.value("mycode", "");
        user.crops = record.value("crops", std::vector<std::string>{});
        user.loginDays = record.value("loginDays", 0);
        // Each portrait is the picture "u<id>", labelled with the first character of the user's
        // name.
        std::string name = "u" + std::to_string(user.id);
        seed.pictureLabels[name] = firstCharacter(user.name);
        user.portrait = drawnPicture(name);
        seed.users.push_back(std::move(user));
    }
}

void readQuestions(Seed& seed, const kit::Value& json, std::int64_t startTime)
{
    for (const auto& record : json.value("questions", kit::Value::array())) {
        Question question;
        question.id = required(record, "id").get<std::string>();
        question.asker = required(record, "asker").get<std::int64_t>();
        question.content = required(record, "content").get<std::string>();
        question.extra = record.value("extra", "");
        question.crop = record.value("crop", "");
        question.district = record.value("district", "");
        question.area = record.value("area", "");
        // A question with "ago" seconds was asked that long before startTime; without "ago" it was
        // asked at startTime.
        question.createtime = startTime - record.value("ago", 0);
        question.lat = record.value("lat", 0);
        question.lon = record.value("lon", 0);
        // The question's pictures are labelled with its crop, which may be empty.
        question.pics = numberedPictures(seed, "q" + question.id, record.value("pics", 0), question.crop);
        question.good = record.value("good", false);
        question.hascn = record.value("hascn", false);
        question.hastj = record.value("hastj", false);
        question.isfb = record.value("isfb", false);
        question.viewcount = record.value("views", 0);
        seed.questions.push_back(std::move(question));
    }
}

void readAnswers(Seed& seed, const kit::Value& json, std::int64_t startTime)
{
    for (const auto& record : json.value("answers", kit::Value::array())) {
        Answer answer;
        answer.id = required(record, "id").get<std::string>();
        answer.qid = required(record, "qid").get<std::string>();
        answer.replier = required(record, "replier").get<std::int64_t>();
        answer.content = required(record, "content").get<std::string>();
        answer.replytime = startTime - record.value("ago", 0);
        answer.zancount = record.value("zan", 0);
        answer.disapproval = record.value("disagree", 0);
        // Any nonzero "tuijian" sets istuijian. "recommended" stays text, and is "0" when absent.
        answer.istuijian = record.value("tuijian", 0) != 0;
        answer.recommended = record.value("recommended", "0");
        // Answer pictures are named "a<id>_<n>" and all share one fixed label.
        answer.pics = numberedPictures(seed, "a" + answer.id, record.value("pics", 0), "答");
        seed.answers.push_back(std::move(answer));
    }
}

void readConversations(Seed& seed, const kit::Value& json, std::int64_t startTime)
{
    // Message ids count across all conversations, so "m1", "m2" and so on, and their picture
    // names, never repeat.
    int number = 0;
    for (const auto& record : json.value("conversations", kit::Value::array())) {
        ConversationKey key{required(record, "qid").get<std::string>(), required(record, "ruid").get<std::int64_t>()};
        // Two records with the same qid and ruid add to the same message list.
        auto& messages = seed.conversations[key];
        for (const auto& entry : record.value("messages", kit::Value::array())) {
            Message message;
            message.id = "m" + std::to_string(++number);
            // Any "by" other than "replier" marks the message as not the replier's.
            message.byReplier = required(entry, "by").get<std::string>() == "replier";
            message.content = entry.value("text", "");
            message.sendtime = startTime - entry.value("ago", 0);
            message.pics = numberedPictures(seed, message.id, entry.value("pics", 0), "图");
            messages.push_back(std::move(message));
        }
    }
}

void readActivities(Seed& seed, const kit::Value& json, std::int64_t startTime)
{
    for (const auto& record : json.value("activities", kit::Value::array())) {
        Activity activity;
        activity.id = required(record, "id").get<std::string>();
        activity.feedIndex = record.value("feedIndex", 0);
        activity.title = required(record, "title").get<std::string>();
        activity.description = record.value("description", "");
        activity.url = record.value("url", "");
        activity.status = record.value("status", "1");
        activity.startTime = startTime - record.value("startAgo", 0);
        // endIn counts forward from startTime, unlike the other offsets.
        activity.endTime = startTime + record.value("endIn", 0);
        std::string name = "act" + activity.id;
        seed.pictureLabels[name] = activity.title;
        activity.picture = drawnPicture(name);
        seed.activities.push_back(std::move(activity));
    }
}

} // namespace

Picture drawnPicture(const std::string& name)
{
    // The thumbnail URL comes first, then the full one. "<name>_t" is the form Pictures::jpeg
    // splits back into the name and a thumbnail.
    return {"/img/" + name + "_t.jpg", "/img/" + name + ".jpg"};
}

std::filesystem::path seedInSources()
{
    return kit::sourceFolder() / "tools/demo-service/seed.json";
}

Seed loadSeed(const std::filesystem::path& file, std::int64_t startTime)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("seed: cannot read " + file.string());
    // Whatever parse returns for the stream, only a JSON object is accepted at the top level.
    kit::Value json = kit::Value::parse(in, nullptr, false);
    if (!json.is_object())
        throw std::runtime_error("seed: " + file.string() + " is not a JSON object");

    try {
        Seed seed;
        seed.sampleUser = json.value("sampleUser", 0);
        const kit::Value objectStore = json.value("objectStore", kit::Value::object());
        seed.objectKeyId = objectStore.value("accessKeyId", "");
        seed.objectKeySecret = objectStore.value("accessKeySecret", "");
        seed.appinfo = json.value("appinfo", kit::Value::object());
        // The event id is taken out of appinfo, so the stored appinfo no longer holds it.
        seed.eventId = seed.appinfo.value("event", "");
        seed.appinfo.erase("event");
        readCatalogue(seed, json);
        readUsers(seed, json);
        readQuestions(seed, json, startTime);
        readAnswers(seed, json, startTime);
        readConversations(seed, json, startTime);
        readActivities(seed, json, startTime);
        kit::Value favourites = json.value("favourites", kit::Value::object());
        for (const auto& [uid, qids] : favourites.items())
            seed.favourites[std::stoll(uid)] = qids.get<std::set<std::string>>();
        for (const auto& record : json.value("socialGrants", kit::Value::array()))
            seed.socialGrants.push_back(
                {record.at("platform").get<std::string>(), record.at("account").get<std::string>(),
                    record.at("grant").get<std::string>(), record.at("name").get<std::string>()});
        return seed;
    } catch (const std::runtime_error&) {
        // Errors from required already carry the "seed:" prefix, so they are passed on unchanged.
        throw;
    } catch (const std::exception& error) { // a value of the wrong type, an id that is not a number
        throw std::runtime_error(std::string("seed: ") + error.what());
    }
}

const User* Seed::user(std::int64_t id) const
{
    auto it = std::find_if(users.begin(), users.end(), [&](const User& u) { return u.id == id; });
    return it == users.end() ? nullptr : &*it;
}

User* Seed::user(std::int64_t id)
{
    // Reuses the const lookup. The const_cast only hands back an element of the non-const Seed
    // this was called on.
    return const_cast<User*>(std::as_const(*this).user(id));
}

const User* Seed::userWithPhone(const std::string& phone) const
{
    // An empty phone never matches, not even users whose phone is empty.
    auto it =
        std::find_if(users.begin(), users.end(), [&](const User& u) { return !phone.empty() && u.phone == phone; });
    return it == users.end() ? nullptr : &*it;
}

const Question* Seed::question(const std::string& id) const
{
    auto it = std::find_if(questions.begin(), questions.end(), [&](const Question& q) { return q.id == id; });
    return it == questions.end() ? nullptr : &*it;
}

Question* Seed::question(const std::string& id)
{
    return const_cast<Question*>(std::as_const(*this).question(id));
}

Answer* Seed::answer(const std::string& id)
{
    auto it = std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.id == id; });
    return it == answers.end() ? nullptr : &*it;
}

const Answer* Seed::answerOf(const std::string& qid, std::int64_t replier) const
{
    // Returns the first answer by that replier to that question, in seed order.
    auto it = std::find_if(
        answers.begin(), answers.end(), [&](const Answer& a) { return a.qid == qid && a.replier == replier; });
    return it == answers.end() ? nullptr : &*it;
}

const Crop* Seed::crop(const std::string& key) const
{
    for (const auto& category : catalogue) {
        for (const auto& plant : category.plants) {
            // Returns the first crop with the key across all categories, in catalogue order.
            if (plant.key == key)
                return &plant;
        }
    }
    return nullptr;
}

std::vector<const Answer*> Seed::answersOf(const std::string& qid) const
{
    std::vector<const Answer*> found;
    for (const auto& answer : answers) {
        if (answer.qid == qid)
            found.push_back(&answer);
    }
    // Newest reply first.
    std::sort(found.begin(), found.end(), [](const Answer* a, const Answer* b) { return a->replytime > b->replytime; });
    return found;
}

} // namespace demo
