/*
 * Exercises the shared user manager: who is signed in, and the sign-in gate that runs an action
 * now or after the sign-in screen closes. It also covers the "/entrance" start-up exchange and
 * logout. Each test builds a window whose root is a two-tab bar of navigation stacks, also stored
 * in RootTabBarController, and the manager presents its sign-in stack over it. The run loop uses a
 * manual clock, so presentations and dismissals finish only when a test calls settle, and actions
 * waiting on a dismissal run at that point.
 */
#include "app/Library/DDUserManager.h"

#include "app/Library/Inline.h"
#include "app/Library/DDNavigationController.h"

#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/net/CookieStore.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes the id as raw JSON text, so callers can pass a number, a quoted string or null; a failed
// mapping is recorded and null returned.
std::shared_ptr<DDUser> userWithId(const char* idJSON)
{
    auto user = TLModel::modelOfClass<DDUser>(kit::Value::parse(std::string(R"({"name":"农友","id":)") + idJSON + "}"));
    EXPECT_NE(user, nullptr);
    return user;
}

// What every sign-in path does once the service has accepted the user.
void signIn(const std::shared_ptr<DDUser>& user)
{
    // Announcing the user alone leaves a pending action waiting, as the logout test shows; the
    // finish call is what releases it.
    auto& manager = DDUserManager::sharedInstance();
    manager.triggerUserKovWithUser(user);
    manager.callLoginFinishBLock();
}

std::string cookie(const std::string& name)
{
    // Reads the test store for the service host; an absent cookie gives an empty string.
    for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
        if (cookie.name == name)
            return cookie.value;
    return {};
}

class DDUserManagerTest : public ::testing::Test {
protected:
    DDUserManagerTest()
    {
        registerPeopleScreens();
        kit::testing::advance(0); // the manual clock: dismissals finish when the test moves it
        // Two stacks, so a logout can be seen moving the selection back to the first tab.
        root->setViewControllers(
            {DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>()),
                DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>())});
        RootTabBarController = root;
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Lets the window's appearance finish before any test presents.
        kit::testing::runUntilIdle();
    }

    // Sends "/entrance" and runs the loop until its answer has been taken in.
    void startUp()
    {
        // Waits for appinfo to become a different object, so each answer must be stored as a new
        // one or the wait runs out and the assertion fails.
        const auto before = manager.appinfo();
        manager.loadAppInfo();
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return manager.appinfo() != before; }, tillora::test::kExchangeGuardSeconds));
    }

    // Lets every running presentation or dismissal finish.
    static void settle() { kit::testing::advance(kit::TransitionDuration + 0.05); }

    // The sign-in landing at the root of the stack presented over `over`, if that is what shows.
    static std::shared_ptr<TLLoginViewController> loginOver(const kit::ViewController& over)
    {
        auto stack = std::dynamic_pointer_cast<DDNavigationController>(over.presentedViewController());
        // Anything other than a one-screen DDNavigationController means the sign-in landing is not
        // what shows.
        if (!stack || stack->viewControllers().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<TLLoginViewController>(stack->viewControllers().front());
    }
    std::shared_ptr<TLLoginViewController> presentedLogin() const { return loginOver(*root); }

    tillora::test::AppService service;
    DDUserManager& manager = DDUserManager::sharedInstance();
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::TabBarController> root = std::make_shared<kit::TabBarController>();
};

TEST_F(DDUserManagerTest, ObserversGetTheCurrentUserFirstThenEveryAnnouncement)
{
    auto first = userWithId("5");
    manager.triggerUserKovWithUser(first);

    std::vector<std::shared_ptr<DDUser>> seen;
    // An observer is called at once with the current user, then on every announcement until its
    // token is cancelled.
    auto token = manager.observeUser([&](const std::shared_ptr<DDUser>& user) { seen.push_back(user); });
    manager.triggerUserKovWithUser(first); // the same user again is announced too
    manager.triggerUserChangeKvo();
    manager.triggerUserKovWithUser(nullptr);
    manager.triggerUserChangeKvo(); // nobody: announces none
    token.cancel();
    manager.triggerUserKovWithUser(first);

    // One entry from subscribing and one each from the two announcements of first, then null from
    // signing out and again from the change notice; nothing after cancel.
    const std::vector<std::shared_ptr<DDUser>> expected{first, first, first, nullptr, nullptr};
    EXPECT_EQ(seen, expected);
}

TEST_F(DDUserManagerTest, SignedInOnlyWithAnIdAboveZero)
{
    struct Case {
        const char* id;
        bool signedIn;
    };
    // Quoted digits count as a number; zero, negative, null and non-numeric ids all count as
    // signed out.
    const Case cases[] = {
        {"7", true}, {"\"12\"", true}, {"0", false}, {"-3", false}, {"null", false}, {"\"abc\"", false}};
    EXPECT_FALSE(manager.hasLogin()); // nothing is kept on the device: a launch starts signed out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        manager.triggerUserKovWithUser(userWithId(c.id));
        EXPECT_EQ(manager.hasLogin(), c.signedIn);
        int runs = 0;
        // While signed in the action runs at once; otherwise it waits and the sign-in stack is
        // presented.
        manager.operationAfterLogin([&] { ++runs; });
        EXPECT_EQ(runs, c.signedIn ? 1 : 0);
        EXPECT_EQ(presentedLogin() != nullptr, !c.signedIn);
        // Removes any sign-in stack without animation, so each case starts with nothing presented.
        root->dismissViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(DDUserManagerTest, GateKeepsOnlyTheNewestPendingAction)
{
    std::vector<std::string> ran;
    manager.operationAfterLogin([&] { ran.push_back("A"); });
    settle();
    ASSERT_NE(presentedLogin(), nullptr);

    // Closing the sign-in screen leaves the action pending.
    kit::testing::tap(*kit::testing::findViewByName(*presentedLogin()->view(), "login_close"));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);

    // A second action replaces A, which never runs.
    manager.operationAfterLogin([&] { ran.push_back("B"); });
    settle();
    ASSERT_NE(presentedLogin(), nullptr);
    signIn(userWithId("8"));
    EXPECT_TRUE(ran.empty()) << "the action waits until the sign-in screen has gone";
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(ran, std::vector<std::string>{"B"});

    // Run once: a later finish runs nothing.
    manager.callLoginFinishBLock();
    settle();
    EXPECT_EQ(ran, std::vector<std::string>{"B"});
}

TEST_F(DDUserManagerTest, GateWhileSignedInRunsAtOnceAndLeavesThePendingAction)
{
    std::vector<std::string> ran;
    manager.operationAfterLogin([&] { ran.push_back("pending"); });
    settle();
    // Closes the sign-in stack at once, leaving the action pending.
    root->dismissViewController(false);

    manager.triggerUserKovWithUser(userWithId("3"));
    std::shared_ptr<DDUser> received;
    // With a user signed in the block runs before the call returns, and the pending action is left
    // in place.
    manager.operationAfterLoginWithUserBlock([&](const std::shared_ptr<DDUser>& user) { received = user; });
    EXPECT_EQ(received, manager.user());
    EXPECT_TRUE(ran.empty());

    // Nothing is presented now, so finishing runs the pending action without waiting for the
    // clock.
    manager.callLoginFinishBLock();
    EXPECT_EQ(ran, std::vector<std::string>{"pending"});
}

TEST_F(DDUserManagerTest, UserBlockGetsTheUserOfTheMomentItRuns)
{
    std::shared_ptr<DDUser> received;
    // Queued while nobody is signed in; it is called with the user present when it finally runs.
    manager.operationAfterLoginWithUserBlock([&](const std::shared_ptr<DDUser>& user) { received = user; });
    settle();
    auto signedIn = userWithId("21");
    signIn(signedIn);
    settle();
    EXPECT_EQ(received, signedIn);
}

TEST_F(DDUserManagerTest, SignInScreenGoesOverTheTopMostScreenAndEverythingCloses)
{
    // A form presented over the tabs, so the sign-in stack has to go over it rather than over the
    // root.
    auto form = kit::NavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    root->presentViewController(form, false);
    kit::testing::runUntilIdle();

    int runs = 0;
    manager.operationAfterLogin([&] { ++runs; });
    settle();
    EXPECT_NE(loginOver(*form), nullptr);

    signIn(userWithId("4"));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the question form under the sign-in screen closes too";
    EXPECT_EQ(runs, 1);
}

TEST_F(DDUserManagerTest, StartUpAnswerTakesTokenInfoAndUserInOrder)
{
    // The answer carries a token, a version and a user, and the manager takes in each of them.
    service.answerJSON(
        "/entrance", R"({"errNo":0,"errmsg":"","token":"tk-41","ver":"2.3.0","userinfo":{"id":"41","name":"李四"}})");
    std::vector<std::string> steps;
    // Records, at the moment the user is announced, whether the token cookie and appinfo are
    // already in place; null announcements are ignored.
    auto token = manager.observeUser([&](const std::shared_ptr<DDUser>& user) {
        if (!user)
            return;
        steps.push_back("user " + std::to_string(user->uid()) + " cookie " + cookie("token") + " appinfo " +
            (manager.appinfo() ? manager.appinfo()->ver : "none"));
    });
    manager.operationAfterLogin([&] { steps.push_back("action"); });
    settle();

    startUp();
    settle();

    // The cookie and appinfo are set before the user is announced, and the pending action runs
    // only after that, once the sign-in screen is gone.
    EXPECT_EQ(steps, (std::vector<std::string>{"user 41 cookie tk-41 appinfo 2.3.0", "action"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    ASSERT_NE(manager.appinfo(), nullptr);
    EXPECT_EQ(manager.appinfo()->errNo, 0);
    auto sent = service.lastRequest("/entrance");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("aid"), DDSettings::advertisingIdentifier());
}

// The start-up answer is replaced quietly: an observer keeps the value it found when it started.
TEST_F(DDUserManagerTest, AppinfoObserversSeeOnlyTheValueOfTheirStart)
{
    std::vector<std::string> seen;
    auto record = [&](const std::shared_ptr<TLAppInfoModel>& info) { seen.push_back(info ? info->ver : "none"); };
    // Each subscriber is called once, with the value at the time it subscribes, and never again as
    // later answers replace appinfo.
    auto early = manager.observeAppinfo(record);
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t1","ver":"1.0"})");
    startUp();
    auto late = manager.observeAppinfo(record);
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t2","ver":"2.0"})");
    startUp();

    // early saw none when it subscribed and late saw 1.0; neither saw 2.0.
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "1.0"}));
    EXPECT_EQ(manager.appinfo()->ver, "2.0");
}

TEST_F(DDUserManagerTest, StartUpAnswerWithoutUserClosesScreensButKeepsTheActionPending)
{
    // No userinfo, a null one, and a user with id 0: each leaves the app signed out.
    for (const char* body : {R"({"errNo":0,"token":"t0"})", R"({"errNo":0,"token":"t0","userinfo":null})",
             R"({"errNo":0,"token":"t0","userinfo":{"id":0}})"}) {
        SCOPED_TRACE(body);
        service.answerJSON("/entrance", body);
        int runs = 0;
        manager.operationAfterLogin([&] { ++runs; });
        settle();
        ASSERT_NE(presentedLogin(), nullptr);

        startUp();
        settle();
        // The answer closes the sign-in stack although nobody signed in.
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_FALSE(manager.hasLogin());
        EXPECT_EQ(runs, 0);

        signIn(userWithId("9"));
        settle();
        EXPECT_EQ(runs, 1) << "the action still runs after the next sign-in";
        // Signs out so the next body starts from the same state.
        manager.logout();
    }
}

TEST_F(DDUserManagerTest, StartUpAnswerAfterASignInKeepsThatUser)
{
    service.answerJSON("/entrance", R"({"errNo":0,"token":"stale","userinfo":null})");
    // The cookie a sign-in would set, which the later answer must not overwrite.
    DDCookieManager::sharedInstance().setCookieWithName("token", "fresh");
    auto signedIn = userWithId("55");
    manager.triggerUserKovWithUser(signedIn); // signs in before the start-up answer is taken in
    startUp();

    EXPECT_EQ(manager.user(), signedIn);
    // The answer's token goes unused while a user is signed in, yet its appinfo is still stored.
    EXPECT_EQ(cookie("token"), "fresh");
    ASSERT_NE(manager.appinfo(), nullptr);
}

// Shared instances are made anew at a reset (between tests): an answer on its way to the manager that
// went must not reach the new one, where it would close whatever is presented over the tabs.
TEST_F(DDUserManagerTest, StartUpAnswerGoesWithTheManagerThatAskedForIt)
{
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
    manager.loadAppInfo();
    kit::resetSharedState();
    // Waits for the dropped manager's exchange to end, so a late answer would have arrived before
    // the check.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [] { return kit::InFlight::count() == 0; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_FALSE(DDUserManager::sharedInstance().appinfo());
}

TEST_F(DDUserManagerTest, LogoutAnnouncesNoneAndForgetsTheUsersAuthorisationsAndPushAlias)
{
    auto push = kit::PushService::current();
    // A started push service with a device token keeps its aliases in the state file read back at
    // the end.
    push->start("test-key", nullptr);
    push->registerDeviceToken({0x0a, 0x0b});
    auto leaving = userWithId("\"66\"");
    // Two aliases of the manager's type; only the leaving user's should go.
    push->setAlias("66", DDUserManager::kPushAliasType, {});
    push->setAlias("77", DDUserManager::kPushAliasType, {});
    auto share = std::make_shared<kit::LocalShareService>();
    kit::ShareService::setCurrent(share);
    share->registerApp("share-key", {kit::SharePlatform::Wechat, kit::SharePlatform::QQ}, {});
    // Every user lookup succeeds, so both platforms end up authorised before sign-out.
    share->setUserAnswerer([](kit::SharePlatform, kit::LocalShareService::UserAnswer answer) {
        answer(kit::ShareState::Success, kit::ShareUser{"u", "n", kit::ShareCredential{"u", "t", {}}}, std::nullopt);
    });
    share->getUserInfo(kit::SharePlatform::QQ, {});
    share->getUserInfo(kit::SharePlatform::Wechat, {});
    kit::testing::runUntilIdle();
    ASSERT_TRUE(share->hasAuthorized(kit::SharePlatform::QQ));

    signIn(leaving);
    int pending = 0;
    std::vector<std::string> steps;
    auto subscription = kit::NotificationCenter::defaultCenter().addObserver(
        "kNotificatinLogoutSuccess", [&](const kit::Notification&) {
            steps.push_back(manager.user() ? "notified while signed in" : "notified after");
        });
    auto token =
        manager.observeUser([&](const std::shared_ptr<DDUser>& user) { steps.push_back(user ? "user" : "none"); });
    // Signing out and back in through announcements only, with an action queued in between, leaves
    // that action pending across the logout.
    manager.triggerUserKovWithUser(nullptr);
    manager.operationAfterLogin([&] { ++pending; });
    manager.triggerUserKovWithUser(leaving);
    settle();
    root->dismissViewController(false);
    steps.clear();
    // Moves off the first tab, so the logout's return to it can be seen.
    root->setSelectedIndex(1);

    manager.logout();
    kit::testing::runUntilIdle();
    subscription.cancel();

    // The logout notice is posted while the user is still set; observers hear null after it.
    EXPECT_EQ(steps, (std::vector<std::string>{"notified while signed in", "none"}));
    EXPECT_EQ(root->selectedIndex(), 0u);
    EXPECT_FALSE(share->hasAuthorized(kit::SharePlatform::QQ));
    EXPECT_FALSE(share->hasAuthorized(kit::SharePlatform::Wechat));
    std::ifstream state(kit::dataHome() / kit::LocalPushService::stateFile);
    auto aliases = kit::Value::parse(state)["aliases"];
    // Only the leaving user's alias is gone.
    EXPECT_EQ(aliases, kit::Value::parse(R"([{"alias":"77","type":"iosnuid"}])"));
    EXPECT_EQ(pending, 0) << "a pending action survives sign-out";
    signIn(userWithId("77"));
    settle();
    EXPECT_EQ(pending, 1);
}

} // namespace
