/*
 * Holds the demo service's changing state (the seed records, sessions, sign-in failure counts,
 * follows, visit and search histories, contact look-up quotas, promo redemptions and recipes) and
 * answers each app request by its path. answer() finds the path in the routes table, refuses
 * oversized parameters, then, unless the route locks itself, takes mutex_, turns the token into a
 * viewer and refuses sign-in routes with code 3 before calling the handler. Handlers read
 * parameters as text through field, check them, change data_ or a side table, and return success
 * with a payload or failure with a code whose text comes from failure's table. JSON shapes come
 * from the Shapes builders and the people, search, friends and profile helpers.
 */
#include "tools/demo-service/Store.h"

#include "tools/demo-service/Profile.h"
#include "tools/demo-service/Friends.h"
#include "tools/demo-service/Search.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace demo {
namespace {

// The default payload is an empty JSON object, for handlers with nothing to return.
Reply success(kit::Value payload = kit::Value::object())
{
    Reply reply;
    reply.payload = std::move(payload);
    return reply;
}

// A missing parameter reads as the empty string, so handlers cannot tell absent from empty and
// treat both alike.
std::string field(const Call& call, const std::string& name)
{
    auto it = call.params.find(name);
    return it == call.params.end() ? std::string() : it->second;
}

// Only a parse of the whole text counts: "12" gives 12, while "12a", " 12", "", "+12" or a number
// beyond int64 give none.
std::optional<std::int64_t> integer(const std::string& text)
{
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

// A coordinate in degrees within ±limit, kept in whole degrees; 0 when absent; none when it is not
// a finite number in range.
std::optional<std::int64_t> degrees(const std::string& text, double limit)
{
    if (text.empty())
        return 0;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars can produce infinity or NaN from text, hence the finiteness check next to the
    // range check; "91" with limit 90 is refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    // The cast truncates toward zero: "45.9" gives 45 and "-45.9" gives -45.
    return static_cast<std::int64_t>(value);
}

// A count of records to answer: the field's value within 1..limit, or the default when absent or unreadable.
std::size_t pageSize(const Call& call, const std::string& name, std::int64_t fallback, std::int64_t limit)
{
    // With limit 50 and fallback 20: "100" gives 50, "0" or "-3" gives 1, "x" or absent gives 20.
    auto number = integer(field(call, name));
    return static_cast<std::size_t>(std::clamp(number.value_or(fallback), std::int64_t{1}, limit));
}

// 128 random bits in hex: a session or device token nobody can guess from the ones seen before.
std::string randomToken()
{
    // Each byte becomes two hex digits, high half first, so the byte 0xA7 gives "a7" and 16 bytes
    // give 32 characters.
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (unsigned char byte : randomBytes(16)) {
        token += digits[byte >> 4];
        token += digits[byte & 0xF];
    }
    return token;
}

// Exactly 32 lowercase hex digits; uppercase, separators or any other length are refused, so a key
// can never carry a slash or dot into a path.
bool isObjectKey(const std::string& key)
{
    return key.size() == 32 &&
        std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The next id after the largest numeric id of the records.
template <class Records> std::string nextId(const Records& records)
{
    // Ids that are not whole numbers count as 0: ids "3", "x" and "7" give "8", and no records
    // give "1".
    std::int64_t largest = 0;
    for (const auto& record : records)
        largest = std::max(largest, integer(record.id).value_or(0));
    return std::to_string(largest + 1);
}

// 30 days in seconds.
constexpr std::int64_t kSessionLifetime = 30 * 24 * 60 * 60;
constexpr std::size_t kSessionsPerUser = 10; // phones and browsers signed in at once
// 15 minutes: the span both failure counters keep, and the longest wait signInWait returns.
constexpr std::int64_t kSignInWindow = 15 * 60;
constexpr std::size_t kClientSignInFailures = 20; // from one address, on any phones
constexpr std::size_t kFreeSignInFailures = 3; // on one phone from one address, before the waits

// The wait before the next try on a phone from an address that failed on it that often: doubling
// from a second, at most the window.
std::int64_t signInWait(std::size_t failures)
{
    // Called only once failures reach kFreeSignInFailures. 3 failures wait 1 s, 4 wait 2 s, 6 wait
    // 8 s, 12 wait 512 s; from 13 on the shift stays at 1024 s and the window caps it to 900 s.
    const std::size_t doublings = std::min<std::size_t>(failures - kFreeSignInFailures, 10);
    return std::min<std::int64_t>(std::int64_t{1} << doublings, kSignInWindow);
}
// Every parameter but the address book is held to this.
constexpr std::size_t kLongestField = 10 * 1024; // bytes
constexpr std::ptrdiff_t kMostContacts = 5000;
// 24 bytes per number, 120000 bytes for a full address book.
constexpr std::size_t kLongestAddressBook = kMostContacts * 24;
// serviceTime divided by this gives the day number the contact quota resets on.
constexpr std::int64_t kDay = 24 * 60 * 60;
constexpr std::size_t kContactsPerDay = 2 * kMostContacts; // a user's numbers looked up a day
// The most picture keys one upload list may hold.
constexpr std::size_t kMostPictures = 9;

} // namespace

// The main run loop's clock as whole seconds; session expiries, sign-in windows, created and reply
// times and the contact day all use it.
std::int64_t serviceTime()
{
    return static_cast<std::int64_t>(kit::RunLoop::main().now());
}

// texts.at throws std::out_of_range for a code missing from this table, so every code a handler
// passes must be listed here. The text of 100604 promises 15 minutes, the length of kSignInWindow.
Reply failure(std::int64_t code)
{
    static const std::map<std::int64_t, std::string> texts{
        {1, "参数错误"},
        {3, "用户未登录"},
        {4, "参数不存在"},
        {7, "没有权限"},
        {9, "第三方用户不存在"},
        {100001, "密码错误"},
        {100002, "验证码过期"},
        {100101, "该手机号已注册"},
        {100201, "问题不存在"},
        {100202, "已经评价了"},
        {100203, "不能回答自己的提问"},
        {100003, "验证码错误"},
        {100010, "密码不能少于6位"},
        {100303, "发送太频繁，请稍后再试"},
        {100603, "用户不存在"},
        {100604, "登录失败次数太多，请15分钟后再试"},
        {100605, "登录太频繁，请稍后再试"},
        {100606, "今天查找通讯录好友的次数已用完，请明天再试"},
        {100801, "优惠码不存在"},
        {100802, "优惠码已经使用过了"},
    };
    Reply reply;
    reply.errNo = code;
    reply.errmsg = texts.at(code);
    return reply;
}

Reply badRequest()
{
    return failure(1);
}

Reply notAllowed()
{
    return failure(7);
}

// Both failure counters keep kSignInWindow's span. Members are built in declaration order, so
// data_ must come before follows_, which is built from it, and options_ before accounts_, which
// reads it; hidePasswords runs once all are built.
Store::Store(Seed seed, StoreOptions options)
    : data_(std::move(seed)),
      options_(std::move(options)),
      signInFailures_(kSignInWindow),
      clientSignInFailures_(kSignInWindow),
      accounts_(options_.smsCode, options_.lightPasswordHashing, options_.whileCheckingPassword),
      follows_(people::initialFollows(data_))
{
    hidePasswords();
}

const std::map<std::string, Store::Route>& Store::routes()
{
    // Built once, on first use. Each entry is the handler, whether a signed-in viewer is required
    // and, for login alone, that the handler takes the lock itself.
    static const std::map<std::string, Route> table{
        {"/entrance", {&Store::entrance, false}},
        {"/res", {&Store::resources, false}},
        {"/question/latest2", {&Store::latest, false}},
        {"/question/detail2", {&Store::detail, false}},
        {"/question/replies", {&Store::replies, false}},
        {"/question/chatn", {&Store::conversation, false}},
        {"/question/submit/sendchatmsg", {&Store::sendMessage, true}},
        {"/question/submit/create", {&Store::create, true}},
        {"/question/submit/zan", {&Store::agree, true}},
        {"/question/submit/disagree", {&Store::disagree, true}},
        {"/question/submit/addfavo", {&Store::addFavourite, true}},
        {"/question/submit/delfavo", {&Store::removeFavourite, true}},
        {"/question/visited", {&Store::visitedQuestions, true}},
        {"/user/qfavo", {&Store::favouriteQuestions, true}},
        {"/question/userquestion", {&Store::ownQuestions, true}},
        {"/question/expertquestion", {&Store::userQuestions, false}},
        {"/question/userreply", {&Store::ownAnswers, true}},
        {"/question/expertreply", {&Store::userAnswers, false}},
        {"/question/userhotreply", {&Store::userHotAnswers, false}},
        {"/user/submit/login", {&Store::login, false, true}},
        {"/user/submit/logout", {&Store::logout, true}},
        {"/search/wordsug", {&Store::searchSuggestions, false}},
        {"/search", {&Store::search, false}},
        {"/search/q", {&Store::searchQuestions, false}},
        {"/search/user", {&Store::searchUsers, false}},
        {"/user/submit/fillinfo", {&Store::followCrops, true}},
        {"/question/interested", {&Store::cropQuestions, true}},
        {"/user/check/phone", {&Store::checkPhone, false}},
        {"/sms/code", {&Store::smsCode, false}},
        {"/user/submit/reg", {&Store::registration, false}},
        {"/user/submit/resetpwd", {&Store::resetPassword, false}},
        {"/user/sns/bindphone", {&Store::bindPhone, true}},
        {"/user/sns/weixin", {&Store::weixinSignIn, false}},
        {"/user/sns/qq", {&Store::qqSignIn, false}},
        {"/user/expertinfo", {&Store::userCard, false}},
        {"/friends/submit/follow", {&Store::follow, true}},
        {"/friends/submit/unfollow", {&Store::unfollow, true}},
        {"/friends/fans", {&Store::fans, false}},
        {"/friends/followed", {&Store::followed, false}},
        {"/friends/invited", {&Store::invited, true}},
        {"/user/submit/updateinfo", {&Store::updateInfo, true}},
        {"/user/feedback", {&Store::feedback, false}},
        {"/friends/submit/contacts", {&Store::matchContacts, true}},
        {"/user/submit/vcode", {&Store::redeemPromoCode, true}},
        {"/snippet/list", {&Store::recipeList, true}},
        {"/snippet/submit/add", {&Store::addRecipe, true}},
        {"/snippet/submit/edit", {&Store::editRecipe, true}},
        {"/snippet/submit/del", {&Store::deleteRecipe, true}},
    };
    return table;
}

Reply Store::answer(const std::string& path, const Call& call)
{
    // An unknown path answers code 1, as a bad parameter would.
    auto route = routes().find(path);
    if (route == routes().end())
        return failure(1);
    // Sizes far beyond anything the app sends: a text of a few thousand characters, an address
    // book of a few thousand numbers, nine pictures, the catalogue's crops.
    for (const auto& [name, value] : call.params) {
        // Only the contacts route's "phone" gets the larger limit of kLongestAddressBook bytes;
        // 4999 commas (5000 numbers) pass, 5000 commas are refused.
        const bool addressBook = path == "/friends/submit/contacts" && name == "phone";
        if (value.size() > (addressBook ? kLongestAddressBook : kLongestField))
            return failure(1);
        if (addressBook && std::count(value.begin(), value.end(), ',') >= kMostContacts)
            return failure(1);
    }
    // A self-locking handler is called without the lock, with viewer 0, and is never checked for
    // sign-in here.
    if (route->second.locksItself)
        return (this->*route->second.handler)(call, 0);
    // The lock is held through the handler, so handlers run one at a time and may change any
    // state.
    std::lock_guard lock(mutex_);
    // Must run under the lock because sessionUser may erase an expired session.
    const std::int64_t viewer = sessionUser(call.token);
    if (route->second.needsSignIn && viewer == 0)
        return failure(3);
    return (this->*route->second.handler)(call, viewer);
}

// For callers outside answer(): the same look-up, taking the lock itself.
std::int64_t Store::viewerOf(const std::string& token)
{
    std::lock_guard lock(mutex_);
    return sessionUser(token);
}

// The caller holds mutex_. An unknown token gives 0 (nobody), and an expired session is erased
// here when it is looked up.
std::int64_t Store::sessionUser(const std::string& token)
{
    auto session = sessions_.find(token);
    if (session == sessions_.end())
        return 0;
    if (serviceTime() >= session->second.expires) {
        sessions_.erase(session);
        return 0;
    }
    return session->second.uid;
}

void Store::endSessionsOf(std::int64_t uid, const std::string& kept)
{
    // Ends every session of uid except the one whose token is kept.
    std::erase_if(sessions_, [&](const auto& session) { return session.second.uid == uid && session.first != kept; });
}

std::string Store::newSession(std::int64_t uid)
{
    // Every sign-in adds one: the ended ones go, and a user keeps the newest few.
    const std::int64_t now = serviceTime();
    // All expired sessions go first, so only live ones count toward the limit below.
    std::erase_if(sessions_, [&](const auto& session) { return now >= session.second.expires; });
    auto oldest = sessions_.end();
    std::size_t users = 0;
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
        if (it->second.uid != uid)
            continue;
        ++users;
        // Every session gets the same lifetime, so the one expiring soonest is the oldest.
        if (oldest == sessions_.end() || it->second.expires < oldest->second.expires)
            oldest = it;
    }
    // A user with 10 live sessions loses the oldest, so each user keeps at most 10.
    if (users >= kSessionsPerUser)
        sessions_.erase(oldest);
    std::string token = randomToken();
    sessions_[token] = Session{uid, now + kSessionLifetime};
    return token;
}

Reply Store::entrance(const Call& call, std::int64_t viewer)
{
    std::string token = call.token;
    // With options_.signedIn, a caller with no session is signed in as the sample user, given a
    // new session, but only when the seed has that user.
    if (viewer == 0 && options_.signedIn && data_.user(data_.sampleUser)) {
        viewer = data_.sampleUser;
        token = newSession(viewer);
    }
    // This random token is not entered in sessions_, so it resolves to viewer 0 until a sign-in.
    if (token.empty())
        token = randomToken(); // the device's token while nobody is signed in on it

    Viewpoint view = viewpoint(viewer);
    // A copy of appinfo, so the changes below never touch the seed.
    kit::Value payload = data_.appinfo;
    payload["token"] = token;
    payload["userinfo"] = viewer != 0 ? people::profileJSON(view, follows_, *data_.user(viewer)) : kit::Value();
    payload["event"] = nullptr;
    // The activity whose id equals eventId becomes the event (the last match, if several); none
    // leaves it null.
    for (const auto& activity : data_.activities) {
        if (activity.id == data_.eventId)
            payload["event"] = activityJSON(view, activity);
    }
    // A downloadUrl given as a path is made absolute; a missing or non-text value is left as it
    // is.
    if (auto it = payload.find("downloadUrl"); it != payload.end() && it->is_string())
        *it = options_.baseURL + it->get<std::string>();
    return success(std::move(payload));
}

Reply Store::resources(const Call& call, std::int64_t viewer)
{
    // Only need=plants is answered; anything else is code 1.
    if (field(call, "need") != "plants")
        return failure(1);
    return success({{"plants", catalogueJSON(viewpoint(viewer))}});
}

Reply Store::latest(const Call& call, std::int64_t viewer)
{
    std::vector<const Question*> newestFirst;
    for (const auto& question : data_.questions)
        newestFirst.push_back(&question);
    // Sorted on each call, since created questions are appended to the end.
    std::sort(newestFirst.begin(), newestFirst.end(),
        [](const Question* a, const Question* b) { return a->createtime > b->createtime; });

    std::size_t rn = pageSize(call, "rn", 20, 50);
    std::string cursorText = field(call, "precreatetime");
    std::size_t offset = 0;
    bool firstPage = true;
    // A precreatetime cursor takes the questions strictly older than it: with times 50, 40, 30 and
    // cursor 40 the page starts at 30. An unreadable cursor is code 1.
    if (!cursorText.empty()) {
        auto cursor = integer(cursorText);
        if (!cursor)
            return failure(1);
        offset = std::find_if(newestFirst.begin(), newestFirst.end(), [&](const Question* q) {
            return q->createtime < *cursor;
        }) - newestFirst.begin();
        firstPage = false;
    } else if (auto pn = integer(field(call, "pn")); pn && *pn > 0) {
        offset = static_cast<std::size_t>(std::min<std::int64_t>(*pn, static_cast<std::int64_t>(newestFirst.size())));
        firstPage = false;
    }

    Viewpoint view = viewpoint(viewer);
    kit::Value list = kit::Value::array();
    for (std::size_t i = offset; i < newestFirst.size() && i < offset + rn; ++i)
        list.push_back(questionJSON(view, *newestFirst[i]));
    if (firstPage) {
        // Activities go on the first page only, each at its place among the questions.
        std::vector<const Activity*> activities;
        for (const auto& activity : data_.activities)
            activities.push_back(&activity);
        std::stable_sort(activities.begin(), activities.end(),
            [](const Activity* a, const Activity* b) { return a->feedIndex < b->feedIndex; });
        // feedIndex counts the questions before the activity: indexes 0 and 3 place the first at 0
        // and the second at 3+1, after three questions. A short page puts the rest at its end.
        std::size_t inserted = 0;
        for (const Activity* activity : activities) {
            std::size_t at = std::min(activity->feedIndex + inserted, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), activityJSON(view, *activity));
            ++inserted;
        }
    }
    // has_crops is 1 only when the viewer's user record follows at least one crop.
    const User* user = data_.user(viewer);
    return success({{"list", std::move(list)}, {"has_crops", user && !user->crops.empty() ? 1 : 0}});
}

Reply Store::detail(const Call& call, std::int64_t viewer)
{
    Question* question = data_.question(field(call, "qid"));
    if (!question)
        return failure(100201);
    // Every opening counts as a view, signed in or not, and before questionJSON so this response
    // includes it.
    ++question->viewcount;
    if (viewer != 0) {
        // A signed-in viewer's visit list moves this question to the front without duplicates; it
        // has no length limit.
        auto& visits = visited_[viewer];
        std::erase(visits, question->id);
        visits.insert(visits.begin(), question->id);
    }
    Viewpoint view = viewpoint(viewer);
    auto answers = data_.answersOf(question->id);
    answers.resize(std::min(answers.size(), pageSize(call, "rn", 10, 50)));
    kit::Value list = kit::Value::array();
    for (const Answer* answer : answers)
        list.push_back(answerJSON(view, *answer));
    // prereplytime is the replytime of the last answer shown, the cursor for /question/replies, or
    // 0 with no answers.
    return success({{"question", questionJSON(view, *question)}, {"replies", std::move(list)},
        {"prereplytime", answers.empty() ? 0 : answers.back()->replytime}});
}

Reply Store::replies(const Call& call, std::int64_t viewer)
{
    const Question* question = data_.question(field(call, "qid"));
    if (!question)
        return failure(100201);
    std::string cursorText = field(call, "prereplytime");
    // No cursor means start at the newest answer; an unreadable one is code 1.
    auto cursor = cursorText.empty() ? std::optional<std::int64_t>(INT64_MAX) : integer(cursorText);
    if (!cursor)
        return failure(1);
    std::size_t rn = pageSize(call, "rn", 10, 50);
    Viewpoint view = viewpoint(viewer);
    kit::Value list = kit::Value::array();
    std::int64_t last = 0;
    // Answers come newest first, and only those strictly older than the cursor are taken, up to
    // rn: times 90, 80, 70 with cursor 80 give [70] and prereplytime 70. last stays 0 when none
    // qualify.
    for (const Answer* answer : data_.answersOf(question->id)) {
        if (answer->replytime >= *cursor || list.size() >= rn)
            continue;
        list.push_back(answerJSON(view, *answer));
        last = answer->replytime;
    }
    return success({{"replies", std::move(list)}, {"prereplytime", last}});
}

Reply Store::conversation(const Call& call, std::int64_t viewer)
{
    const Question* question = data_.question(field(call, "qid"));
    if (!question)
        return failure(100201);
    auto ruid = integer(field(call, "ruid"));
    // ruid must name a user (100603); a user with no answer to the question gets an empty list.
    const User* replier = ruid ? data_.user(*ruid) : nullptr;
    if (!replier)
        return failure(100603);
    return success(conversationJSON(viewpoint(viewer), *question, *replier));
}

std::optional<std::vector<Picture>> Store::uploadedPictures(const std::string& field) const
{
    std::vector<Picture> pictures;
    // A blank field means no pictures, which is valid.
    if (kit::trimmingBlanksAndBreaks(field).empty())
        return pictures;
    kit::Value keys = kit::Value::parse(field, nullptr, false);
    // Anything but an array of at most nine keys refuses the whole list, as does any bad element
    // below.
    if (!keys.is_array() || keys.size() > kMostPictures)
        return std::nullopt;
    for (const auto& key : keys) {
        // Keys become parts of addresses, so only the app's own form (MD5 in hex) is taken.
        if (!key.is_string() || !isObjectKey(key.get<std::string>()))
            return std::nullopt;
        // Thumbnail and full size share the path "/<bucket>/<key>".
        std::string path = "/" + options_.bucket + "/" + key.get<std::string>();
        pictures.push_back({path, path});
    }
    return pictures;
}

Reply Store::sendMessage(const Call& call, std::int64_t viewer)
{
    Question* question = data_.question(field(call, "qid"));
    if (!question)
        return failure(100201);
    auto ruid = integer(field(call, "ruid"));
    if (!ruid || !data_.user(*ruid))
        return failure(100603);
    std::string content = kit::trimmingBlanksAndBreaks(field(call, "content"));
    auto pics = uploadedPictures(field(call, "pics"));
    // Pictures are checked before the roles; a message needs text or at least one picture.
    if (!pics || (content.empty() && pics->empty()))
        return failure(1);

    const Answer* answer = data_.answerOf(question->id, *ruid);
    // ruid names the replier whose conversation this is. The replier may not answer their own
    // question (100203), their first message creates the Answer, and later ones become follow-ups.
    if (viewer == *ruid) {
        if (viewer == question->asker)
            return failure(100203);
        if (!answer) {
            // The replier's first message is the answer itself.
            std::int64_t latest = 0;
            for (const Answer* other : data_.answersOf(question->id))
                latest = std::max(latest, other->replytime);
            Answer made;
            made.id = nextId(data_.answers);
            made.qid = question->id;
            made.replier = viewer;
            made.content = content;
            made.replytime = std::max(serviceTime(), latest + 1); // distinct times keep "prereplytime" paging exact
            made.pics = std::move(*pics);
            data_.answers.push_back(std::move(made));
            return success({{"id", data_.answers.back().id}});
        }
    } else if (viewer != question->asker) {
        return failure(7);
    } else if (!answer) {
        return failure(4);
    }
    Message message{
        "c" + std::to_string(++createdMessages_), viewer != question->asker, content, serviceTime(), std::move(*pics)};
    data_.conversations[{question->id, *ruid}].push_back(message);
    return success({{"id", message.id}});
}

Reply Store::create(const Call& call, std::int64_t viewer)
{
    std::string content = kit::trimmingBlanksAndBreaks(field(call, "content"));
    auto pics = uploadedPictures(field(call, "pics"));
    auto lat = degrees(field(call, "lat"), 90);
    auto lon = degrees(field(call, "lon"), 180);
    // lat and lon are optional (absent gives 0) but an invalid one refuses the question.
    if (content.empty() || !pics || !lat || !lon)
        return failure(1);
    std::int64_t latest = 0;
    for (const auto& question : data_.questions)
        latest = std::max(latest, question.createtime);

    Question question;
    question.id = nextId(data_.questions);
    question.asker = viewer;
    question.content = content;
    question.extra = kit::trimmingBlanksAndBreaks(field(call, "extra"));
    question.crop = kit::trimmingBlanksAndBreaks(field(call, "crop"));
    question.district = field(call, "district");
    // area is district up to its first space: "A B" gives "A", and a district without a space is
    // taken whole.
    question.area = question.district.substr(0, question.district.find(' '));
    // With the newest question at 200 and service time 150 the new one gets 201.
    question.createtime = std::max(serviceTime(), latest + 1); // distinct times keep "precreatetime" paging exact
    question.lat = *lat;
    question.lon = *lon;
    question.pics = std::move(*pics);
    data_.questions.push_back(std::move(question));
    return success({{"qid", data_.questions.back().id}});
}

Reply Store::evaluate(const Call& call, std::int64_t viewer, bool agreeing)
{
    // One vote per viewer per answer, of either kind. Voting on one's own answer is code 7, and a
    // second vote of either kind is 100202.
    Answer* answer = data_.answer(field(call, "replyid"));
    if (!answer)
        return failure(4);
    if (answer->replier == viewer)
        return failure(7);
    if (answer->agreedBy.contains(viewer) || answer->disagreedBy.contains(viewer))
        return failure(100202);
    (agreeing ? answer->agreedBy : answer->disagreedBy).insert(viewer);
    // The count is incremented, not recomputed from the set, so seeded counts carry over.
    ++(agreeing ? answer->zancount : answer->disapproval);
    return success();
}

Reply Store::agree(const Call& call, std::int64_t viewer)
{
    return evaluate(call, viewer, true);
}

Reply Store::disagree(const Call& call, std::int64_t viewer)
{
    return evaluate(call, viewer, false);
}

Reply Store::addFavourite(const Call& call, std::int64_t viewer)
{
    const Question* question = data_.question(field(call, "articleid"));
    if (!question)
        return failure(100201);
    // A set, so adding a favourite twice changes nothing; both calls require the question to
    // exist.
    data_.favourites[viewer].insert(question->id);
    return success();
}

Reply Store::removeFavourite(const Call& call, std::int64_t viewer)
{
    const Question* question = data_.question(field(call, "articleid"));
    if (!question)
        return failure(100201);
    // Removing a question that was not a favourite changes nothing.
    data_.favourites[viewer].erase(question->id);
    return success();
}

// One user's lists -----------------------------------------------------------------------------

std::vector<const Question*> Store::questionsAskedBy(std::int64_t asker) const
{
    // The asker's questions, newest created first.
    std::vector<const Question*> found;
    for (const auto& question : data_.questions) {
        if (question.asker == asker)
            found.push_back(&question);
    }
    std::sort(
        found.begin(), found.end(), [](const Question* a, const Question* b) { return a->createtime > b->createtime; });
    return found;
}

std::vector<const Answer*> Store::answersBy(std::int64_t replier) const
{
    // The replier's answers, newest first by replytime.
    std::vector<const Answer*> found;
    for (const auto& answer : data_.answers) {
        if (answer.replier == replier)
            found.push_back(&answer);
    }
    std::sort(found.begin(), found.end(), [](const Answer* a, const Answer* b) { return a->replytime > b->replytime; });
    return found;
}

kit::Value Store::questionPage(const Call& call, std::int64_t viewer, const std::vector<const Question*>& ordered) const
{
    std::size_t offset = 0;
    // A readable precreatetime cursor wins over pn; an unreadable one is ignored here and paging
    // falls back to pn.
    if (auto cursor = integer(field(call, "precreatetime"))) {
        offset = std::find_if(ordered.begin(), ordered.end(), [&](const Question* q) {
            return q->createtime < *cursor;
        }) - ordered.begin();
    } else if (auto pn = integer(field(call, "pn")); pn && *pn > 0) {
        offset = static_cast<std::size_t>(std::min<std::int64_t>(*pn, static_cast<std::int64_t>(ordered.size())));
    }
    std::size_t rn = pageSize(call, "rn", 20, 50);
    Viewpoint view = viewpoint(viewer);
    kit::Value list = kit::Value::array();
    for (std::size_t i = offset; i < ordered.size() && i < offset + rn; ++i)
        list.push_back(questionJSON(view, *ordered[i]));
    return list;
}

kit::Value Store::answerPage(const Call& call, std::int64_t viewer, const std::vector<const Answer*>& ordered) const
{
    // pn is an item offset clamped to 0 and the list size, so a negative pn starts at 0 and one
    // past the end gives an empty page.
    auto pn = integer(field(call, "pn")).value_or(0);
    auto offset = static_cast<std::size_t>(std::clamp<std::int64_t>(pn, 0, static_cast<std::int64_t>(ordered.size())));
    std::size_t rn = pageSize(call, "rn", 20, 50);
    Viewpoint view = viewpoint(viewer);
    kit::Value list = kit::Value::array();
    for (std::size_t i = offset; i < ordered.size() && i < offset + rn; ++i) {
        kit::Value answer = answerJSON(view, *ordered[i]);
        // Each answer gets its question under "question" when that question still exists.
        if (const Question* question = data_.question(ordered[i]->qid))
            answer["question"] = questionJSON(view, *question);
        list.push_back(std::move(answer));
    }
    return list;
}

Reply Store::visitedQuestions(const Call& call, std::int64_t viewer)
{
    // Last opened first: there is no creation-time cursor in this order, so only "pn" pages.
    std::vector<const Question*> ordered;
    // Ids of questions no longer found are skipped.
    for (const auto& id : visited_[viewer]) {
        if (const Question* question = data_.question(id))
            ordered.push_back(question);
    }
    // The copy leaves the caller's parameters untouched.
    Call byCount = call;
    byCount.params.erase("precreatetime");
    return success({{"list", questionPage(byCount, viewer, ordered)}});
}

Reply Store::favouriteQuestions(const Call& call, std::int64_t viewer)
{
    std::vector<const Question*> ordered;
    // Listed newest created first, not in the order they were added.
    for (const auto& id : data_.favourites[viewer]) {
        if (const Question* question = data_.question(id))
            ordered.push_back(question);
    }
    std::sort(ordered.begin(), ordered.end(),
        [](const Question* a, const Question* b) { return a->createtime > b->createtime; });
    return success({{"favolist", questionPage(call, viewer, ordered)}});
}

Reply Store::ownQuestions(const Call& call, std::int64_t viewer)
{
    return success({{"list", questionPage(call, viewer, questionsAskedBy(viewer))}});
}

Reply Store::userQuestions(const Call& call, std::int64_t viewer)
{
    // Any user's questions, readable without signing in; an unknown uid is 100603.
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    return success({{"list", questionPage(call, viewer, questionsAskedBy(*uid))}});
}

Reply Store::ownAnswers(const Call& call, std::int64_t viewer)
{
    return success({{"list", answerPage(call, viewer, answersBy(viewer))}});
}

Reply Store::userAnswers(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    return success({{"list", answerPage(call, viewer, answersBy(*uid))}});
}

Reply Store::userHotAnswers(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    auto ordered = answersBy(*uid);
    // Most agreed first; the newer of two equally agreed answers first.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const Answer* a, const Answer* b) { return a->zancount > b->zancount; });
    return success({{"list", answerPage(call, viewer, ordered)}});
}

// Unlocked: the password's check, most of a sign-in's time, runs outside the lock.
Reply Store::login(const Call& call, std::int64_t)
{
    std::string phone = kit::trimmingBlanksAndBreaks(field(call, "phone"));
    std::string password = kit::trimmingBlanksAndBreaks(field(call, "pwd"));
    if (phone.empty() || password.empty())
        return failure(1);
    // Guessing is slowed where it comes from: an address that failed often lately is refused on every
    // phone (one guess at each of many phones), and one that failed on a phone waits longer before
    // each next try on it. The phone's owner, elsewhere, still signs in. A try counts as failed until
    // its check says otherwise, so that tries at once cannot pass the limits together.
    const std::string attempt = call.client + " " + phone;
    std::int64_t uid = 0;
    std::string record;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = serviceTime();
        // 20 counted tries from one client within the window refuse every further try, whatever
        // the phone (100604).
        if (clientSignInFailures_.count(call.client, now) >= kClientSignInFailures)
            return failure(100604);
        // From the third counted try on this phone by this client, a try sooner than signInWait
        // after the latest is refused: with 5 counted the wait is 4 s.
        if (const std::size_t failed = signInFailures_.count(attempt, now);
            failed >= kFreeSignInFailures && now - *signInFailures_.latest(attempt, now) < signInWait(failed))
            return failure(100605);
        // Both counts are raised before the password is checked.
        clientSignInFailures_.add(call.client, now);
        signInFailures_.add(attempt, now);
        if (const User* user = data_.userWithPhone(phone)) {
            uid = user->id;
            record = accounts_.passwordRecord(uid);
        }
    }
    // Runs without the lock.
    const bool right = accounts_.verifyPassword(record, password);
    std::lock_guard lock(mutex_);
    // The user is looked up again because the lock was released.
    const User* user = data_.user(uid);
    // A password changed meanwhile no longer counts.
    if (!right || !user || accounts_.passwordRecord(uid) != record)
        return failure(user ? 100001 : 100603);
    // Success withdraws this try from the client's count and clears this client's failures on the
    // phone, so the waits start over.
    clientSignInFailures_.undoLatest(call.client);
    signInFailures_.forget(attempt);
    return signedIn(*user);
}

Reply Store::logout(const Call& call, std::int64_t)
{
    // Ends the caller's session, if any, and hands back a fresh device token that is not a
    // session.
    sessions_.erase(call.token);
    return success({{"token", randomToken()}});
}

// Search ----------------------------------------------------------------------------------------

Reply Store::searchSuggestions(const Call&, std::int64_t viewer)
{
    // search records history only for signed-in viewers, so viewer 0 gets an empty history.
    return success({{"history", searchHistory_[viewer]}, {"hot", search::hotWords(data_)}});
}

Reply Store::search(const Call& call, std::int64_t viewer)
{
    const std::string word = kit::trimmingBlanksAndBreaks(field(call, "word"));
    if (word.empty())
        return failure(1);
    // Most recent first, without repeats, at most 10 words.
    if (viewer != 0) {
        auto& history = searchHistory_[viewer];
        std::erase(history, word);
        history.insert(history.begin(), word);
        if (history.size() > 10)
            history.pop_back();
    }
    return success(search::combined(viewpoint(viewer), word));
}

Reply Store::searchQuestions(const Call& call, std::int64_t viewer)
{
    const std::string word = kit::trimmingBlanksAndBreaks(field(call, "word"));
    if (word.empty())
        return failure(1);
    // pn is an item offset; a negative or unreadable one gives 0.
    auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, integer(field(call, "pn")).value_or(0)));
    return success(search::questionPage(viewpoint(viewer), word, offset, pageSize(call, "rn", 20, 50)));
}

Reply Store::searchUsers(const Call& call, std::int64_t viewer)
{
    const std::string word = kit::trimmingBlanksAndBreaks(field(call, "word"));
    if (word.empty())
        return failure(1);
    auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, integer(field(call, "pn")).value_or(0)));
    return success(search::userPage(viewpoint(viewer), word, offset, pageSize(call, "rn", 20, 50)));
}

// People ----------------------------------------------------------------------------------------

Reply Store::userCard(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    // An unreadable or unknown uid is 100603.
    const User* user = uid ? data_.user(*uid) : nullptr;
    if (!user)
        return failure(100603);
    return success({{"userinfo", people::profileJSON(viewpoint(viewer), follows_, *user)}});
}

Reply Store::follow(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    // Following oneself is refused; following twice changes nothing.
    if (*uid == viewer)
        return failure(1);
    follows_[viewer].insert(*uid);
    return success();
}

Reply Store::unfollow(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    // Unfollowing someone not followed changes nothing.
    follows_[viewer].erase(*uid);
    return success();
}

Reply Store::fans(const Call& call, std::int64_t viewer)
{
    // Anyone's fans and follows are readable without signing in; pn is an item offset.
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, integer(field(call, "pn")).value_or(0)));
    return success(people::fansPage(viewpoint(viewer), follows_, *uid, offset, pageSize(call, "rn", 20, 50)));
}

Reply Store::followed(const Call& call, std::int64_t viewer)
{
    auto uid = integer(field(call, "uid"));
    if (!uid || !data_.user(*uid))
        return failure(100603);
    auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, integer(field(call, "pn")).value_or(0)));
    return success(people::followedPage(viewpoint(viewer), follows_, *uid, offset, pageSize(call, "rn", 20, 50)));
}

Reply Store::invited(const Call&, std::int64_t)
{
    // The seed records no invitations.
    return success({{"list", kit::Value::array()}});
}

// Profile edits and feedback --------------------------------------------------------------------

Reply Store::updateInfo(const Call& call, std::int64_t viewer)
{
    // The parameter named by "modifies" carries the new value, as modifies=name with name holding
    // the new name.
    const std::string modifies = field(call, "modifies");
    const std::string value = field(call, modifies);
    std::optional<Picture> uploaded;
    // Only a valid object key becomes an uploaded portrait; otherwise uploaded stays empty and
    // profile::update decides.
    if (modifies == "portrait" && isObjectKey(value)) {
        const std::string path = "/" + options_.bucket + "/" + value;
        uploaded = Picture{path, path};
    }
    User* user = data_.user(viewer);
    if (!user || !profile::update(*user, modifies, value, uploaded))
        return failure(1);
    return success();
}

Reply Store::feedback(const Call& call, std::int64_t)
{
    // The content is not stored here; profile::acceptsFeedback alone gives the verdict.
    return profile::acceptsFeedback(field(call, "content")) ? success() : failure(1);
}

// Address-book friends -------------------------------------------------------------------------

Reply Store::matchContacts(const Call& call, std::int64_t viewer)
{
    auto phones = call.params.find("phone");
    // A whole address book at a time, but a day's numbers are limited: the service must not become
    // a way to learn who owns every number.
    const std::string list = phones == call.params.end() ? "" : phones->second;
    // "a,b,c" counts as 3 numbers, an empty list as 0.
    const std::size_t numbers = list.empty() ? 0 : std::count(list.begin(), list.end(), ',') + 1;
    const std::int64_t today = serviceTime() / kDay;
    // One entry per viewer: the day number and the numbers looked up that day, starting at zero.
    auto& [day, looked] = contactLookups_[viewer];
    if (day != today)
        looked = 0;
    day = today;
    // A request that would pass 10000 numbers in the day is refused whole and uses none of the
    // quota; numbers that match nobody still count.
    if (looked + numbers > kContactsPerDay)
        return failure(100606);
    looked += numbers;
    // 1 to follow, 2 followed, 3 following the viewer, 4 both.
    return success(friends::matchContacts(viewpoint(viewer), list, [&](const User& user) -> std::int64_t {
        const bool mine = people::follows(follows_, viewer, user.id);
        const bool theirs = people::follows(follows_, user.id, viewer);
        return mine && theirs ? 4 : mine ? 2 : theirs ? 3 : 1;
    }));
}

// Promo codes -----------------------------------------------------------------------------------

Reply Store::redeemPromoCode(const Call& call, std::int64_t viewer)
{
    // This is the request's "token" parameter, which must be present, separate from the session
    // check.
    if (field(call, "token").empty())
        return failure(1);
    switch (redemptions_.redeem(viewer, field(call, "code"))) {
    case promos::Outcome::Accepted:
        return success();
    case promos::Outcome::Unknown:
        return failure(100801);
    case promos::Outcome::AlreadyTaken:
        return failure(100802);
    }
    // Reached only for an outcome outside the three handled above.
    return failure(1);
}

// Recipes ----------------------------------------------------------------------------------------

Reply Store::recipeList(const Call& call, std::int64_t viewer)
{
    // pn is an item offset; a negative or unreadable one gives 0.
    const auto offset = static_cast<std::size_t>(std::max<std::int64_t>(0, integer(field(call, "pn")).value_or(0)));
    return success(recipes_.page(viewer, offset, pageSize(call, "rn", 20, 50)));
}

Reply Store::addRecipe(const Call& call, std::int64_t viewer)
{
    // The content is stored untrimmed but must hold more than blanks.
    const std::string content = field(call, "content");
    if (kit::trimmingBlanksAndBreaks(content).empty())
        return failure(1);
    return success({{"id", recipes_.add(viewer, content, serviceTime())}});
}

Reply Store::editRecipe(const Call& call, std::int64_t viewer)
{
    const std::string content = field(call, "content");
    if (kit::trimmingBlanksAndBreaks(content).empty())
        return failure(1);
    // An id the viewer cannot edit or that does not exist is code 4.
    return recipes_.edit(viewer, field(call, "id"), content, serviceTime()) ? success() : failure(4);
}

Reply Store::deleteRecipe(const Call& call, std::int64_t viewer)
{
    // Code 4 when the id is not removed.
    return recipes_.remove(viewer, field(call, "id")) ? success() : failure(4);
}

} // namespace demo
