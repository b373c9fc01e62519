/*
 * Launches the app through AppDelegate::launch against the fixture's AppService and against local
 * push, share and remote-notification services that the fixture installs before each launch. The
 * tests cover the start-up requests and their cookies, the root tab controller, the share and push
 * set-up read from keys.json, notification registration by system version, the push alias for each
 * signed-in user, how the device token is turned into text and logged, and the keyboard on the ask
 * form. Settings go in as JSON files under kit::dataHome() before launch. Results are read back
 * from the push service's state file, from captured stderr and from the recorded registration
 * calls.
 */
#include "app/AppDelegate.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLModel.h"
#include "app/Main/DDTabBarController.h"
#include "app/Main/MainStoryboard.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/questions/Ask/TLAskController.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/Window.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

using tillora::test::kExchangeGuardSeconds;

// The temporary stream truncates any earlier file and closes at the end of the statement, so the
// file is complete before the next launch reads it.
void writeHomeFile(const char* name, const kit::Value& content)
{
    std::ofstream(kit::dataHome() / name) << content.dump();
}

// The file is reopened on every call, so a waitFor predicate that polls through here sees state
// written since the last poll.
kit::Value readHomeFile(const char* name)
{
    std::ifstream in(kit::dataHome() / name);
    return kit::Value::parse(in, nullptr, false);
}

// Registration calls as the app makes them, on top of the local phone's own behaviour.
class RecordingNotifications : public kit::LocalRemoteNotifications {
public:
    // Records "settings N" only for calls made directly by the app, and always forwards to the
    // local phone so that registration still takes effect.
    void registerUserNotificationSettings(unsigned types) override
    {
        if (!insideOlderCall_)
            calls.push_back("settings " + std::to_string(types));
        LocalRemoteNotifications::registerUserNotificationSettings(types);
    }
    void registerForRemoteNotifications() override
    {
        if (!insideOlderCall_)
            calls.push_back("remote");
        LocalRemoteNotifications::registerForRemoteNotifications();
    }
    // The flag is set around the base call so the newer calls the local phone makes in answer are
    // not recorded. On an older system the log therefore holds only "types N".
    void registerForRemoteNotificationTypes(unsigned types) override
    {
        calls.push_back("types " + std::to_string(types));
        insideOlderCall_ = true; // the local phone answers it through the newer calls
        LocalRemoteNotifications::registerForRemoteNotificationTypes(types);
        insideOlderCall_ = false;
    }
    // Compared whole and in order against the expected list, and cleared by tests that launch more
    // than once.
    std::vector<std::string> calls;

private:
    bool insideOlderCall_ = false;
};

class AppDelegateTest : public ::testing::Test {
protected:
    // Every service is installed here, before any test calls launch, because the app picks up
    // whichever service is current when it starts.
    AppDelegateTest()
    {
        // This makes the recorder the object the app registers with, which is how the tests see
        // its calls.
        kit::RemoteNotifications::setCurrent(notifications);
        kit::PushService::setCurrent(std::make_shared<kit::LocalPushService>());
        kit::ShareService::setCurrent(std::make_shared<kit::LocalShareService>());
        registerMainStoryboard();
        // Every test gets an empty but successful "/res" answer. Each test scripts "/entrance"
        // itself.
        service.answerJSON("/res", R"({"errNo":0,"plants":[]})");
    }
    // The first step passes nullptr to triggerUserKovWithUser on the shared DDUserManager, and the
    // second installs a fresh notifications object, so no user or recorder carries over into the
    // next test.
    ~AppDelegateTest() override
    {
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        kit::RemoteNotifications::setCurrent(std::make_shared<kit::LocalRemoteNotifications>());
    }

    // Keeping the delegate in the fixture keeps its window referenced for the whole test.
    void launch() { delegate = AppDelegate::launch(kit::Value::object()); }

    bool waitFor(const std::function<bool()>& done)
    {
        // Turns the main run loop until done returns true or kExchangeGuardSeconds elapse. Tests
        // ASSERT on the result, so a timeout fails the test instead of hanging it.
        return kit::RunLoop::main().runUntil(done, kExchangeGuardSeconds);
    }

    kit::Value aliases() { return readHomeFile(kit::LocalPushService::stateFile)["aliases"]; }

    tillora::test::AppService service;
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<AppDelegate> delegate;
};

// Every character in `digits`, and "-" exactly where `shape` has one.
bool matchesShape(const std::string& text, const std::string& shape, std::string_view digits)
{
    // For example, "A1-9" against shape "xx-x" with the uppercase hex digits passes, while "a1-9"
    // fails because 'a' is not in the digit set.
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shape[i] == '-' ? text[i] != '-' : digits.find(text[i]) == std::string_view::npos)
            return false;
    return true;
}

// A shown window where the keyboard stands when it is up.
bool keyboardShows()
{
    // Only an exact frame match counts, so a keyboard window that is still mid-animation does not
    // count as shown.
    const auto windows = kit::Window::windows();
    return std::any_of(windows.begin(), windows.end(),
        [](kit::Window* w) { return !w->isHidden() && w->frame() == kit::Keyboard::shownFrame(); });
}

// Builds the user from a dictionary whose id is an int, whereas the entrance answer gives the id
// as a string. Both must end up as alias strings.
std::shared_ptr<DDUser> userWithId(int id)
{
    return TLModel::modelOfClass<DDUser>({{"id", id}, {"name", "农友"}});
}

} // namespace

TEST_F(AppDelegateTest, StartUpRequestsLeaveTogetherWithTheDeviceCookies)
{
    // "/entrance" is left unanswered so the test proves "/res" does not wait for it.
    tillora::test::FakeAnswer silent;
    silent.mode = tillora::test::FakeAnswer::Mode::NeverAnswer;
    service.answer("/entrance", silent);
    launch();

    // "/res" goes out although "/entrance" is never answered: neither waits for the other.
    ASSERT_TRUE(waitFor([&] { return service.lastRequest("/entrance") && service.lastRequest("/res"); }));
    const std::string uuidShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    for (const char* path : {"/entrance", "/res"}) {
        SCOPED_TRACE(path);
        auto sent = *service.lastRequest(path);
        EXPECT_EQ(sent.method, "POST");
        EXPECT_EQ(sent.cookies["fr"], "ios");
        EXPECT_EQ(sent.cookies["sys"], "9.3");
        EXPECT_FALSE(sent.cookies["ver"].empty());
        // The aid cookie must have the 8-4-4-4-12 uppercase hex shape, on both requests.
        EXPECT_TRUE(matchesShape(sent.cookies["aid"], uuidShape, "0123456789ABCDEF")) << sent.cookies["aid"];
    }
    auto entrance = *service.lastRequest("/entrance");
    EXPECT_NE(entrance.header("Content-Type").find("application/x-www-form-urlencoded"), std::string::npos);
    // The entrance body is form-encoded and repeats the same aid as a field.
    EXPECT_EQ(entrance.field("aid"), entrance.cookies["aid"]);
}

TEST_F(AppDelegateTest, LaunchSetsTheRootAndStartsTheOutsideLibraries)
{
    // Written before launch so the share and push set-up read these keys.
    writeHomeFile("keys.json",
        {{"qq_app_id", "1100000000"}, {"qq_app_key", "qqkey"}, {"wechat_app_id", "wx0123456789abcdef"},
            {"analytics_push_app_key", "k24"}});
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
    launch();

    auto root = RootTabBarController.lock();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, delegate->window->rootViewController());
    EXPECT_NE(std::dynamic_pointer_cast<DDTabBarController>(root), nullptr);
    EXPECT_TRUE(delegate->window->isKeyWindow());
    EXPECT_EQ(kit::statusBarStyleShown(*root), kit::StatusBarStyle::LightContent);

    auto share = std::dynamic_pointer_cast<kit::LocalShareService>(kit::ShareService::current());
    std::vector<int> codes;
    for (auto platform : share->registeredPlatforms())
        codes.push_back(static_cast<int>(platform));
    // The platforms are compared in the order they were registered.
    EXPECT_EQ(codes, (std::vector<int>{1, 997, 998, 10}));
    auto qq = share->appInfo(kit::SharePlatform::QQ);
    ASSERT_TRUE(qq);
    EXPECT_EQ(qq->appId, "1100000000");
    EXPECT_EQ(qq->appKey, "qqkey");
    EXPECT_EQ(qq->authType, "both");
    EXPECT_EQ(share->appInfo(kit::SharePlatform::Wechat)->appId, "wx0123456789abcdef");

    auto push = readHomeFile(kit::LocalPushService::stateFile);
    EXPECT_EQ(push["started"], true);
    EXPECT_EQ(push["autoAlert"], false);
    EXPECT_EQ(push.dump().find("k24"), std::string::npos) << "the key is never written down";
    // With no system version in device.json, the newer pair of calls is expected.
    EXPECT_EQ(notifications->calls, (std::vector<std::string>{"settings 7", "remote"}));
}

TEST_F(AppDelegateTest, OlderSystemsRegisterWithTheOlderCall)
{
    struct Case {
        const char* version;
        std::vector<std::string> calls;
    } cases[] = {
        {"7.1", {"types 7"}},
        {"8.0", {"settings 7", "remote"}},
        {"10.0", {"settings 7", "remote"}},
    };
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // Each case rewrites the system version and launches again in the same fixture. Clearing
        // the log keeps each case's calls separate.
        writeHomeFile("device.json", {{"system", {{"version", c.version}}}});
        notifications->calls.clear();
        launch();
        EXPECT_EQ(notifications->calls, c.calls);
    }
}

TEST_F(AppDelegateTest, EverySignedInUserGetsThePushAliasOnceTheTokenArrived)
{
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t","userinfo":{"id":"41","name":"李四"}})");
    // Capture starts before launch so the token line logged during registration is caught.
    testing::internal::CaptureStderr();
    launch();
    // All three must hold: the token has been stored, the user from the entrance answer is signed
    // in, and exactly one alias has been set.
    ASSERT_TRUE(waitFor([&] {
        return !readHomeFile(kit::LocalPushService::stateFile)["deviceToken"].empty() &&
            DDUserManager::sharedInstance().hasLogin() && aliases().size() == 1;
    }));
    const std::string console = testing::internal::GetCapturedStderr();
    auto token = readHomeFile(kit::LocalPushService::stateFile)["deviceToken"].get<std::string>();
    // Only the first 8 characters of the token are logged, followed by an ellipsis.
    EXPECT_NE(console.find("token : " + token.substr(0, 8) + "…\n"), std::string::npos) << console;
    EXPECT_EQ(console.find(token), std::string::npos) << "the whole device token stays out of the log";
    EXPECT_TRUE(matchesShape(token, std::string(64, 'x'), "0123456789abcdef")) << token;
    EXPECT_EQ(aliases()[0], (kit::Value{{"alias", "41"}, {"type", "iosnuid"}}));

    // A second signed-in user appends a second alias instead of replacing the first.
    DDUserManager::sharedInstance().triggerUserKovWithUser(userWithId(42));
    ASSERT_TRUE(waitFor([&] { return aliases().size() == 2; }));
    EXPECT_EQ(aliases()[1]["alias"], "42");
}

TEST_F(AppDelegateTest, TokenTextDropsBracketsAndSpaces)
{
    struct Case {
        kit::DeviceToken bytes;
        const char* text;
    } cases[] = {
        {{0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0xff}, "0a1b2c3d4e5f6071ff"},
        {{0x01}, "01"},
        {{}, ""},
    };
    // Each byte becomes two zero-padded lowercase hex digits with nothing between them. So {0x01}
    // gives "01", and no bytes gives "".
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::convertTokenFromData(c.bytes), c.text);
}

TEST_F(AppDelegateTest, FailedRegistrationIsOnlyLogged)
{
    // The local phone is told to fail registration.
    writeHomeFile("device.json", {{"notifications", {{"fail", true}}}});
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
    testing::internal::CaptureStderr();
    launch();
    // "/res" is used as a sign that launch has progressed; the idle run that follows lets the
    // failure callback write its log line.
    ASSERT_TRUE(waitFor([&] { return service.lastRequest("/res").has_value(); }));
    kit::RunLoop::main().runUntilIdle();
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_NE(console.find("*******tokenFaild****"), std::string::npos) << console;
    // On failure the stored token stays an empty string.
    EXPECT_EQ(readHomeFile(kit::LocalPushService::stateFile)["deviceToken"], "");
}

// The launched app has the phone's keyboard: a field that takes the focus brings it up, and the ask
// form's bar stands on it, back over the photo strip when it goes.
TEST_F(AppDelegateTest, AFocusedFieldBringsUpTheKeyboardAndTheAskFormsBarStandsOnIt)
{
    // A manual clock makes each advance step move time by a fixed amount, so animations finish at
    // known points.
    kit::RunLoop::main().useManualClock(1'700'000'000);
    // Every start-up request answered (no failure tip stands over the screen), and the start-up
    // answer taken in before the form opens: taking it in closes whatever is presented over the tabs.
    service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
    service.answerJSON("/question/latest2", R"({"errNo":0,"list":[]})");
    launch();
    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
    kit::testing::advance(1);

    auto tabs = RootTabBarController.lock();
    ASSERT_NE(tabs, nullptr);
    // The quick-ask button is found by its event key among the DDButtons in the tab bar.
    auto buttons = kit::testing::findViews<DDButton>(tabs->tabBar());
    auto quickAsk = std::find_if(
        buttons.begin(), buttons.end(), [](const auto& b) { return b->eventKey() == "event_tab_quickAsk"; });
    ASSERT_NE(quickAsk, buttons.end());
    kit::testing::tap(**quickAsk);
    kit::testing::advance(1);
    // The form is the root of a navigation stack presented over the tabs.
    auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto form = std::dynamic_pointer_cast<TLAskController>(stack->viewControllers().front());
    ASSERT_NE(form, nullptr);

    const double screenHeight = form->view()->window()->bounds().height();
    const double keyboardTop = kit::Keyboard::shownFrame().minY();
    // The bar's resting bottom is the screen height minus the form's bar spacing. For example, 667
    // − 50 gives 617.
    const double restingBottom = screenHeight - form->barBottomSpace();
    ASSERT_NE(keyboardTop, restingBottom) << "the two places must differ for the check to tell them apart";
    struct Step {
        const char* what;
        std::function<void()> act;
        bool keyboardUp;
        double barBottom;
    } steps[] = {
        {"the title field takes the focus", [&] { kit::testing::tap(*form->titleField()); }, true, keyboardTop},
        {"the toggle ends editing", [&] { form->textImageSwitch(); }, false, restingBottom},
        {"the crop field takes the focus", [&] { kit::testing::tap(*form->cropField()); }, true, keyboardTop},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // One second of manual time lets the keyboard animation finish, and the layout pass brings
        // the bar's frame up to date before it is read.
        kit::testing::advance(1);
        form->view()->window()->layoutIfNeeded();
        EXPECT_EQ(keyboardShows(), step.keyboardUp);
        auto bar = form->bar();
        // Converted with nullptr, so its maxY is measured in the same window coordinates as the
        // keyboard frame.
        const kit::Rect barFrame = bar->convertRect(bar->bounds(), nullptr);
        EXPECT_DOUBLE_EQ(barFrame.maxY(), step.barBottom);
    }
}
