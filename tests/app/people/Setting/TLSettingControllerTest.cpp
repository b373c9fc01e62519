/*
 * Exercises the settings screen pushed on a navigation stack in a key window, against the app's
 * test service and the shared cookie store, user manager and status overlay. The fixture signs in
 * user 31 with a token cookie of "session", and tapSignOut opens the sign-out sheet and presses
 * one of its buttons. Tests cover accepted, refused, cancelled and repeated sign-out, which token
 * cookie remains afterwards and that no token reaches stderr. Others cover the rows and what they
 * open, and the about screen's text and its layout on a small and a large phone.
 */
#include "app/people/Setting/TLSettingController.h"

#include "app/Main/MainStoryboard.h"
#include "app/people/Login/DDPWDManagerController.h"
#include "app/people/Setting/DDAboutController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Screen.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/CookieStore.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Window.h"
#include "tests/support/Alerts.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

namespace {

std::string tokenCookie()
{
    for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
        if (cookie.name == "token")
            return cookie.value;
    return {};
}

using tillora::test::alertButton;

class TLSettingControllerTest : public ::testing::Test {
protected:
    TLSettingControllerTest()
    {
        kit::testing::advance(0);
        window->setRootViewController(mine);
        window->makeKeyAndVisible();
        mine->pushViewController(settings, false);
        // The push finishes before the cookie and user are set, so the settings screen is already
        // showing when a test begins.
        kit::testing::runUntilIdle();
        DDCookieManager::sharedInstance().setCookieWithName("token", "session");
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "31"}}));
    }

    // Taps the sign-out row and then the sheet's button with the title.
    void tapSignOut(const std::string& sheetTitle)
    {
        auto row = kit::testing::findViewByText(*window, "退出登录");
        ASSERT_NE(row, nullptr);
        kit::testing::tap(*row);
        // Advancing one second lets the sheet finish sliding up before its button is looked up.
        kit::testing::advance(1); // the sheet slides up
        auto button = alertButton(sheetTitle);
        ASSERT_NE(button, nullptr);
        kit::testing::tap(*button);
    }

    // Runs the loop until the overlay's visibility matches and, when visible, it shows the given
    // mark; on timeout the failure reports the overlay's text and the test carries on.
    void waitForOverlay(bool visible, kit::StatusOverlay::Mark mark)
    {
        auto& overlay = kit::StatusOverlay::shared();
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return overlay.isVisible() == visible && (!visible || overlay.mark() == mark); },
            tillora::test::kExchangeGuardSeconds))
            << "the overlay " << (visible ? "shown" : "gone") << ", showing " << overlay.text();
    }

    // Declared first, so the service is built before the window and screens and before the
    // constructor body runs.
    tillora::test::AppService service;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::NavigationController> mine =
        kit::NavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<TLSettingController> settings = std::make_shared<TLSettingController>();
};

TEST_F(TLSettingControllerTest, AcceptedSignOutSignsOutAndReturnsToTheRoot)
{
    struct Case {
        const char* answer;
        const char* cookieAfter;
    };
    // Each answer paired with the token cookie expected after sign-out: a returned token replaces
    // the session cookie, while a missing or empty one leaves no value.
    const Case cases[] = {
        {R"({"errNo":0,"token":"device-token"})", "device-token"},
        {R"({"errNo":0})", ""}, // no token: the signed-out device keeps none
        {R"({"errNo":0,"token":""})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Held until the test has seen the spinner, however fast the tap lets the loop run.
        service.answerJSON("/user/submit/logout", c.answer);
        service.hold("/user/submit/logout");
        // Every case restores the cookie, the user and the settings screen, because the case
        // before it signed out and popped back to the root.
        DDCookieManager::sharedInstance().setCookieWithName("token", "session");
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "31"}}));
        // Pushes only when the stack is back at its root; the first case starts with settings
        // already pushed.
        if (mine->viewControllers().size() == 1)
            mine->pushViewController(settings, false);
        kit::testing::runUntilIdle();

        tapSignOut("退出登录");
        // The request is still held, so the spinner must be up at this point.
        EXPECT_TRUE(kit::StatusOverlay::shared().isVisible()) << "a spinner while the request is out";
        service.release("/user/submit/logout");
        // The user going away marks the handled answer; the cookie and the overlay are checked
        // only after that.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [] { return !DDUserManager::sharedInstance().user(); }, tillora::test::kExchangeGuardSeconds));
        EXPECT_EQ(tokenCookie(), c.cookieAfter);
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
        // Advancing past one transition lets the pop back to the root finish.
        kit::testing::advance(kit::TransitionDuration + 0.05);
        EXPECT_EQ(mine->viewControllers().size(), 1u);
    }
}

// A second confirmation while the sign-out is out sends nothing more, and going back meanwhile does
// not stop it: the user is signed out, the old token goes and the spinner ends.
TEST_F(TLSettingControllerTest, ASignOutGoesOnceAndRunsToItsEnd)
{
    service.answerJSON("/user/submit/logout", R"({"errNo":0})");
    service.hold("/user/submit/logout");
    tapSignOut("退出登录");
    // The second confirmation comes while the first request is still held.
    tapSignOut("退出登录");
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return !service.requests("/user/submit/logout").empty(); }, tillora::test::kExchangeGuardSeconds));
    // A weak pointer watches the screen without keeping it alive; once the stack pops it and the
    // test drops its own reference, expired shows that nothing else holds it.
    std::weak_ptr<TLSettingController> gone = settings;
    mine->popViewController(false);
    settings.reset();
    kit::testing::advance(1);
    ASSERT_TRUE(gone.expired()) << "the settings screen is still there";
    // Released only after the screen is gone, so the answer is handled with no settings screen
    // left.
    service.release("/user/submit/logout");
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [] { return !DDUserManager::sharedInstance().user(); }, tillora::test::kExchangeGuardSeconds));
    EXPECT_EQ(tokenCookie(), "");
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
    EXPECT_EQ(service.requests("/user/submit/logout").size(), 1u);
}

TEST_F(TLSettingControllerTest, RefusedSignOutKeepsTheUser)
{
    // errNo 3 with an empty message; the overlay is expected to show its own text instead.
    service.answerJSON("/user/submit/logout", R"({"errNo":3,"errmsg":""})");
    tapSignOut("退出登录");
    waitForOverlay(true, kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "用户未登录");
    EXPECT_TRUE(DDUserManager::sharedInstance().hasLogin());
    // The settings screen stays pushed and the session cookie is untouched.
    EXPECT_EQ(mine->viewControllers().size(), 2u);
    EXPECT_EQ(tokenCookie(), "session");
}

TEST_F(TLSettingControllerTest, CancellingTheSheetSendsNothing)
{
    service.answerJSON("/user/submit/logout", R"({"errNo":0,"token":"device-token"})");
    tapSignOut("取消");
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
    EXPECT_EQ(alertButton("取消"), nullptr) << "the sheet has closed";
    kit::testing::runUntilIdle();
    EXPECT_TRUE(DDUserManager::sharedInstance().hasLogin());
    // Called with no path, requests() lists every request, so nothing at all was sent.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(TLSettingControllerTest, SignOutLogsNoToken)
{
    service.answerJSON("/user/submit/logout", R"({"errNo":0,"token":"fresh-device-token"})");
    DDCookieManager::sharedInstance().setCookieWithName("token", "old-session-token");
    ::testing::internal::CaptureStderr();
    tapSignOut("退出登录");
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [] { return !DDUserManager::sharedInstance().user(); }, tillora::test::kExchangeGuardSeconds));
    kit::testing::advance(kit::TransitionDuration + 0.05);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(tokenCookie(), "fresh-device-token");
    EXPECT_EQ(logged.find("old-session-token"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("fresh-device-token"), std::string::npos) << logged;
}

TEST_F(TLSettingControllerTest, ShowsItsRowsUnderTheTitle)
{
    EXPECT_EQ(settings->title(), "设置");
    EXPECT_EQ(settings->tableView()->contentInset(), (kit::EdgeInsets{8, 0, 0, 0}));
    // Three rows in section 0, with the password row at 0 and the sign-out row at 2.
    ASSERT_EQ(settings->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(settings->tableView()->cellForRowAtIndexPath({0, 0}).get(), settings->pwdMangerCell());
    EXPECT_EQ(settings->tableView()->cellForRowAtIndexPath({0, 2}).get(), settings->logOutCell());
    EXPECT_NE(kit::testing::findViewByText(*window, "密码管理"), nullptr);
}

TEST_F(TLSettingControllerTest, ThePasswordRowOpensThePasswordManagerOnceThereIsOne)
{
    auto row = kit::testing::findViewByText(*window, "密码管理");
    ASSERT_NE(row, nullptr);
    kit::testing::tap(*row);
    kit::testing::advance(kit::TransitionDuration + 0.05);
    // Before the main storyboard is registered, the tap opens nothing: the stack still holds the
    // root and settings, and the row is not left selected.
    EXPECT_EQ(mine->viewControllers().size(), 2u) << "nothing to open yet";
    EXPECT_EQ(settings->tableView()->indexPathForSelectedRow(), std::nullopt);

    // After registering, the same row pushes the password manager, and no request goes out on the
    // way.
    registerMainStoryboard();
    kit::testing::tap(*row);
    kit::testing::advance(kit::TransitionDuration + 0.05);
    auto* manager = dynamic_cast<DDPWDManagerController*>(mine->topViewController());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->title(), "管理密码");
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(TLSettingControllerTest, AboutShowsTheTextAndTheVersion)
{
    registerMainStoryboard();
    auto row = kit::testing::findViewByText(*window, "关于");
    ASSERT_NE(row, nullptr);
    kit::testing::tap(*row);
    kit::testing::advance(kit::TransitionDuration + 0.05);
    auto* about = dynamic_cast<DDAboutController*>(mine->topViewController());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->versionLabel()->text(), "Tillora1.0.0") << "the short version, without a blank";
    EXPECT_EQ(about->textView()->text(), DDAboutController::aboutText());
    EXPECT_FALSE(about->textView()->isEditable());
    const std::string& text = DDAboutController::aboutText();
    // The about text must contain each of these parts, with the three headings in this order.
    for (const char* part : {"\n\n联系方式：\n", "QQ群：\n", "（已满）", "\n\n业务合作：\n"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_LT(text.find("联系方式："), text.find("QQ群："));
    EXPECT_LT(text.find("QQ群："), text.find("业务合作："));
}

// Every line of the text shows whole: on a short phone the page scrolls and the copyright follows
// the text; on a tall one the copyright stands at the foot of the screen.
TEST(DDAboutControllerLayout, NoLineIsCutOffOnAnyPhone)
{
    // The current device is saved for restoring afterwards; the loop tries a small phone and a
    // large one.
    const std::string device = kit::Screen::main().deviceName();
    for (const char* phone : {"iphone4", "iphone6plus"}) {
        SCOPED_TRACE(phone);
        ASSERT_TRUE(kit::Screen::main().selectDevice(phone));
        auto window = std::make_shared<kit::Window>();
        auto about = std::make_shared<DDAboutController>();
        window->setRootViewController(kit::NavigationController::initWithRootViewController(about));
        window->makeKeyAndVisible();
        kit::testing::advance(1);
        auto& text = *about->textView();
        auto& foot = *about->contentLabel();
        const kit::Rect shown = text.convertRect(text.bounds(), window.get());
        const kit::Rect copyright = foot.convertRect(foot.bounds(), window.get());
        // The text view is at least as tall as its fitted text, so no line is cut off.
        EXPECT_GE(text.bounds().height(), text.sizeThatFits({text.bounds().width(), 0}).height);
        EXPECT_GE(copyright.minY(), shown.maxY());
        // The foot lies 15 points above the window's bottom.
        const double bottom = window->bounds().height() - 15;
        if (shown.maxY() + 10 + copyright.height() <= bottom) {
            EXPECT_DOUBLE_EQ(copyright.maxY(), bottom);
        } else {
            // The page is the scroll view that holds the content view.
            auto* page = dynamic_cast<kit::ScrollView*>(about->contentView()->superview());
            ASSERT_NE(page, nullptr);
            EXPECT_GE(page->contentSize().height, foot.convertRect(foot.bounds(), page).maxY() + 15);
        }
    }
    // Puts back the device saved at the start.
    kit::Screen::main().selectDevice(device);
}

// The storyboard's scene, not one made in code: whatever the storyboard registers is what opens.
TEST_F(TLSettingControllerTest, TheAboutRowOpensTheStoryboardsScene)
{
    auto scene = std::make_shared<DDAboutController>();
    // A factory registered under Main and DDAboutController hands out this instance, so the check
    // below can compare by identity.
    kit::Storyboard::registerFactory("Main", "DDAboutController", [scene] { return scene; });
    kit::testing::tap(*kit::testing::findViewByText(*window, "关于"));
    kit::testing::advance(kit::TransitionDuration + 0.05);
    EXPECT_EQ(mine->topViewController(), scene.get());
}

} // namespace
