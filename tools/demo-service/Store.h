#pragma once
// What the demo service knows and how each path answers: the seed's records, the changes made while
// it runs (new questions, answers, messages, agreements, favourites) and the sign-in sessions. Every
// call runs under one lock; nothing is written to disk.
#include "tools/demo-service/Accounts.h"
#include "tools/demo-service/People.h"
#include "tools/demo-service/Promos.h"
#include "tools/demo-service/RecentEvents.h"
#include "tools/demo-service/Recipes.h"
#include "tools/demo-service/Shapes.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace demo {

// One POST: its form fields (a bare key has the empty value), its "token" cookie ("" when none) and
// the address it came from.
struct Call {
    std::map<std::string, std::string> params;
    std::string token;
    std::string client;
};

// The envelope's "errNo" and "errmsg", the payload beside them, and a token to set as the "token" cookie.
struct Reply {
    std::int64_t errNo = 0;
    std::string errmsg;
    kit::Value payload = kit::Value::object();
    std::string cookieToken;
};

// The service's clock in Unix seconds: the main run loop's, which tests move by hand.
std::int64_t serviceTime();

// The refusal with the code, in the service's own text for it.
Reply failure(std::int64_t code);
// errNo 1 "参数错误": the refusal of a request whose fields the service cannot use.
Reply badRequest();
// errNo 7 "没有权限".
Reply notAllowed();

struct StoreOptions {
    std::string baseURL; // where pictures are served, for the addresses in answers
    std::string bucket; // the object store's bucket the app uploads pictures to
    bool signedIn = false; // "/entrance" without a signed-in session signs the seed's sample user in
    std::string smsCode; // the code every SMS carries; empty: a random one each
    bool lightPasswordHashing = false; // tests only: Argon2id at its least cost
    std::function<void()> whileCheckingPassword; // tests only: runs inside each sign-in's password check
};

class Store {
public:
    Store(Seed seed, StoreOptions options);

    // Unknown paths answer errNo 1 "参数错误".
    Reply answer(const std::string& path, const Call& call);
    // The user signed in with the token; 0 for none.
    std::int64_t viewerOf(const std::string& token);
    // The SMS code last sent to the phone, as the phone received it.
    std::optional<std::string> lastSmsCode(const std::string& phone);

private:
    using Handler = Reply (Store::*)(const Call&, std::int64_t viewer);
    struct Route {
        Handler handler;
        bool needsSignIn;
        bool locksItself = false; // for no viewer, taking the lock only around its records
    };
    static const std::map<std::string, Route>& routes();

    Reply entrance(const Call& call, std::int64_t viewer);
    Reply resources(const Call& call, std::int64_t viewer);
    Reply latest(const Call& call, std::int64_t viewer);
    Reply detail(const Call& call, std::int64_t viewer);
    Reply replies(const Call& call, std::int64_t viewer);
    Reply conversation(const Call& call, std::int64_t viewer);
    Reply sendMessage(const Call& call, std::int64_t viewer);
    Reply create(const Call& call, std::int64_t viewer);
    Reply agree(const Call& call, std::int64_t viewer);
    Reply disagree(const Call& call, std::int64_t viewer);
    Reply addFavourite(const Call& call, std::int64_t viewer);
    Reply removeFavourite(const Call& call, std::int64_t viewer);
    // The paged lists of one user's questions and answers.
    Reply visitedQuestions(const Call& call, std::int64_t viewer);
    Reply favouriteQuestions(const Call& call, std::int64_t viewer);
    Reply ownQuestions(const Call& call, std::int64_t viewer);
    Reply userQuestions(const Call& call, std::int64_t viewer);
    Reply ownAnswers(const Call& call, std::int64_t viewer);
    Reply userAnswers(const Call& call, std::int64_t viewer);
    Reply userHotAnswers(const Call& call, std::int64_t viewer);
    Reply login(const Call& call, std::int64_t viewer);
    // The followed crops (Crops.cpp).
    Reply followCrops(const Call& call, std::int64_t viewer);
    Reply cropQuestions(const Call& call, std::int64_t viewer);
    Reply logout(const Call& call, std::int64_t viewer);
    // Search: the suggestions, the combined answer and the two full lists. A signed-in viewer's
    // searches are remembered as the history.
    Reply searchSuggestions(const Call& call, std::int64_t viewer);
    Reply search(const Call& call, std::int64_t viewer);
    Reply searchQuestions(const Call& call, std::int64_t viewer);
    Reply searchUsers(const Call& call, std::int64_t viewer);
    // Accounts (StoreAccounts.cpp): numbers, SMS codes, registration, passwords, binding, social sign-in.
    Reply checkPhone(const Call& call, std::int64_t viewer);
    Reply smsCode(const Call& call, std::int64_t viewer);
    Reply registration(const Call& call, std::int64_t viewer);
    Reply resetPassword(const Call& call, std::int64_t viewer);
    Reply bindPhone(const Call& call, std::int64_t viewer);
    Reply weixinSignIn(const Call& call, std::int64_t viewer);
    Reply qqSignIn(const Call& call, std::int64_t viewer);
    // The seed's passwords become salted hashes; the texts are dropped.
    void hidePasswords();
    // A new user with the phone (may be empty) and name; its id follows the largest.
    User& addUser(const std::string& phone, const std::string& name);
    // The answer of every sign-in: the user, and a new session as the token cookie unless the
    // viewer is signed in as that user already.
    Reply signedIn(const User& user, std::int64_t viewer = 0);
    // The user a platform account signs in as, made on its first sign-in.
    const User& socialUser(const std::string& account, const std::string& name);
    // People: a user's card, following and unfollowing, and the lists of fans, follows and invitees.
    Reply userCard(const Call& call, std::int64_t viewer);
    Reply follow(const Call& call, std::int64_t viewer);
    Reply unfollow(const Call& call, std::int64_t viewer);
    Reply fans(const Call& call, std::int64_t viewer);
    Reply followed(const Call& call, std::int64_t viewer);
    Reply invited(const Call& call, std::int64_t viewer);
    // The signed-in user's own edits, one field a time, and feedback (question reports included).
    Reply updateInfo(const Call& call, std::int64_t viewer);
    Reply feedback(const Call& call, std::int64_t viewer);
    // The address book's numbers matched against the users (Friends.cpp).
    Reply matchContacts(const Call& call, std::int64_t viewer);
    // A promo code, taken once per user (Promos.cpp); the device's "token" must come with it.
    Reply redeemPromoCode(const Call& call, std::int64_t viewer);
    // The signed-in user's recipes: a page, and adding, editing and deleting one.
    Reply recipeList(const Call& call, std::int64_t viewer);
    Reply addRecipe(const Call& call, std::int64_t viewer);
    Reply editRecipe(const Call& call, std::int64_t viewer);
    Reply deleteRecipe(const Call& call, std::int64_t viewer);

    Reply evaluate(const Call& call, std::int64_t viewer, bool agreeing);
    Viewpoint viewpoint(std::int64_t viewer) const { return {data_, options_.baseURL, viewer}; }
    // Pictures named by a "pics" field: a JSON array of object keys the app uploaded; none when invalid.
    std::optional<std::vector<Picture>> uploadedPictures(const std::string& field) const;
    // A session that ends after its lifetime, whatever is done with it.
    std::string newSession(std::int64_t uid);
    // The user signed in with the token; 0 for none or an ended session.
    std::int64_t sessionUser(const std::string& token);
    // Ends every session of the user but the kept one (a password changed on it).
    void endSessionsOf(std::int64_t uid, const std::string& kept = {});
    // The questions of one asker, newest first.
    std::vector<const Question*> questionsAskedBy(std::int64_t asker) const;
    // The answers of one replier, newest first.
    std::vector<const Answer*> answersBy(std::int64_t replier) const;
    // A page of questions: from "precreatetime" when given (the order must be newest first), else from "pn".
    kit::Value questionPage(const Call& call, std::int64_t viewer, const std::vector<const Question*>& ordered) const;
    // A page of answers from "pn", each with its question.
    kit::Value answerPage(const Call& call, std::int64_t viewer, const std::vector<const Answer*>& ordered) const;

    std::mutex mutex_;
    Seed data_;
    StoreOptions options_;
    struct Session {
        std::int64_t uid;
        std::int64_t expires;
    };
    std::map<std::string, Session> sessions_; // token -> signed-in user
    RecentEvents signInFailures_; // by the client's address and the phone
    RecentEvents clientSignInFailures_; // by the client's address
    Accounts accounts_;
    std::map<std::string, std::int64_t> socialAccounts_; // platform account -> user
    std::map<std::int64_t, std::pair<std::int64_t, std::size_t>> contactLookups_; // user -> (day, numbers that day)
    int createdMessages_ = 0;
    std::map<std::int64_t, std::vector<std::string>> visited_; // viewer -> question ids, last opened first
    std::map<std::int64_t, std::vector<std::string>> searchHistory_; // viewer -> words, newest first
    people::Follows follows_;
    promos::Redemptions redemptions_;
    recipes::Book recipes_;
};

} // namespace demo
