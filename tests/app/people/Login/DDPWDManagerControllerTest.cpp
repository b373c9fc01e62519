/*
 * Tests DDPWDManagerController, which sends a verification code to the signed-in user's bound
 * phone and sets a new password with it. open signs a user in through the shared user manager and
 * sets a session cookie. It then pushes a plain controller and the screen, so the stack holds
 * three and popping returns to a known place. The fake service answers, holds, releases and
 * records the code and reset requests. Tests use this to check what was sent, double taps, leaving
 * while a request is out, and the sixty-second countdown run by the test clock.
 */
#include "app/people/Login/DDPWDManagerController.h"
#include "app/people/Login/TLBoundingController.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/foundation/Timer.h"
#include "kit/graphics/Image.h"
#include "kit/net/CookieStore.h"
#include "tests/app/people/Login/SignInFixture.h"
#include "tests/support/Alerts.h"

namespace pwdmanager {

using tillora::test::alertButton;
using tillora::test::tapAlert;

// kBoundPhone is open's default phone. kSession is the token cookie whose survival after a reset,
// and absence from the logs, the tests check.
constexpr const char* kBoundPhone = "13800001009";
constexpr const char* kSession = "session-7c1e93";
constexpr const char* kBindingOffer = "我们发现您没有用手机号登录Tillora，请先绑定手机号";

// Reads the token cookie the shared store holds for the loopback host the fake service runs on.
// Returns empty when there is none.
std::string sessionCookie()
{
    for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
        if (cookie.name == "token")
            return cookie.value;
    return {};
}

// The manager pushed over a settings screen in the signed-in user's own stack.
class PasswordManagerTest : public SignInFixture {
protected:
    void open(const std::string& phone = kBoundPhone)
    {
        kit::Value user{{"id", "1009"}, {"name", "老农友"}};
        // An empty phone leaves the key out, giving a user with no bound phone, so the screen
        // offers binding.
        if (!phone.empty())
            user["phone"] = phone;
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>(user));
        // Set so the reset tests can check that a new password leaves the session cookie as it
        // was.
        DDCookieManager::sharedInstance().setCookieWithName("token", kSession);
        // The plain controller under the screen is where the refusal of binding returns. It is
        // also what the stack keeps when the screen is left mid-request.
        stack->pushViewController(std::make_shared<kit::ViewController>(), false);
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
    }

    std::string sendTitle() const { return screen->verifyBtn()->titleForState(kit::ControlState::Normal); }
    bool sendReady() const
    {
        // Ready needs both flags, because the tests expect the button to refuse taps while a
        // request or the countdown runs.
        return screen->verifyBtn()->isEnabled() && screen->verifyBtn()->isUserInteractionEnabled();
    }

    // Asks for a code that the service grants and waits for the countdown to show.
    void sendCode()
    {
        service.answerJSON("/sms/code", R"({"errNo":0})");
        tapText("发送验证码");
        // The title turns to "60秒" only after the granted answer starts the countdown. waitFor
        // gives up after the guard time and fails the assertion.
        ASSERT_TRUE(waitFor([&] { return sendTitle() == "60秒"; }));
    }

    void fill(const std::string& code, const std::string& password)
    {
        screen->verifyTextField()->setText(code);
        screen->pwdTextField()->setText(password);
    }

    // Tests that loop replace it on each pass, because a popped screen is not pushed again.
    std::shared_ptr<DDPWDManagerController> screen = std::make_shared<DDPWDManagerController>();
};

TEST_F(PasswordManagerTest, ConfirmFollowsThePasswordTrimmed)
{
    open();
    EXPECT_EQ(screen->title(), "管理密码");
    EXPECT_EQ(alertButton("去绑定"), nullptr) << "a bound phone needs no binding";
    EXPECT_TRUE(sendReady());
    // Confirm is enabled only when the password has non-whitespace content. Spaces alone or a
    // space and a newline keep it off, while text inside spaces turns it on. The last empty case
    // checks that it turns off again.
    for (auto [password, enabled] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"   ", false}, {" \n", false}, {"a", true}, {"  新  ", true}, {"", false}}) {
        screen->pwdTextField()->setText(password);
        EXPECT_EQ(screen->confirmBtn()->isEnabled(), enabled) << "[" << password << "]";
    }
}

// Disabled, both buttons stand on a plain grey, square to the corners.
TEST_F(PasswordManagerTest, DisabledButtonsArePlainGrey)
{
    open();
    for (const std::shared_ptr<DDButton>& button : {screen->confirmBtn(), screen->verifyBtn()}) {
        auto grey = button->backgroundImageForState(kit::ControlState::Disabled);
        ASSERT_NE(grey, nullptr);
        // Samples the top-left corner, the bottom-right corner and the middle of the top edge, so
        // rounded corners would show as other pixels.
        const int right = grey->pixelWidth() - 1;
        const int bottom = grey->pixelHeight() - 1;
        for (auto [x, y] : {std::pair{0, 0}, {right, bottom}, {right / 2, 0}})
            EXPECT_EQ(grey->pixel(x, y), (kit::Pixel{0xD8, 0xD8, 0xD8, 255})) << x << "," << y;
    }
}

TEST_F(PasswordManagerTest, WithoutABoundPhoneBindingIsOffered)
{
    struct Case {
        const char* button;
        bool binds;
    } cases[] = {{"取消", false}, {"去绑定", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        screen = std::make_shared<DDPWDManagerController>();
        open("");
        // Lets the binding alert come up once the screen has appeared.
        settle();
        EXPECT_NE(findOnScreen(kBindingOffer), nullptr);
        tapAlert(c.button);
        settle();
        if (c.binds) {
            EXPECT_NE(dynamic_cast<TLBoundingController*>(stack->topViewController()), nullptr);
            EXPECT_EQ(stack->viewControllers().size(), 4u);
        } else {
            EXPECT_EQ(stack->viewControllers().size(), 2u) << "back where it was opened";
        }
        // Back to the root so the next pass opens at the same depth.
        stack->popToRootViewController(false);
        settle();
    }
    EXPECT_TRUE(service.requests().empty());
}

// Back from binding without a phone, every tap offers binding again and sends nothing.
TEST_F(PasswordManagerTest, BackFromBindingWithoutAPhoneItOffersBindingAgain)
{
    open("");
    tapAlert("去绑定");
    settle();
    stack->popViewController(false);
    settle();
    ASSERT_EQ(stack->topViewController(), screen.get());
    for (const char* button : {"发送验证码", "确定"}) {
        SCOPED_TRACE(button);
        // The filled fields change nothing. With no bound phone, both buttons only offer binding
        // again.
        fill("4321", "secret1");
        tapText(button);
        tapAlert("去绑定");
        settle();
        EXPECT_NE(dynamic_cast<TLBoundingController*>(stack->topViewController()), nullptr);
        stack->popViewController(false);
        settle();
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PasswordManagerTest, TheCodeGoesToTheBoundPhoneAndTheButtonCountsSixtySeconds)
{
    open();
    sendCode();
    ASSERT_EQ(service.requests("/sms/code").size(), 1u);
    EXPECT_EQ(service.requests("/sms/code").front().field("phone"), kBoundPhone);
    EXPECT_FALSE(screen->verifyBtn()->isEnabled());
    // advance moves the test clock. One second shows 59 and 58 more show 1. The sixtieth restores
    // the title and makes the button ready.
    kit::testing::advance(1);
    EXPECT_EQ(sendTitle(), "59秒");
    kit::testing::advance(58);
    EXPECT_EQ(sendTitle(), "1秒");
    EXPECT_FALSE(sendReady());
    kit::testing::advance(1);
    EXPECT_EQ(sendTitle(), "发送验证码");
    EXPECT_TRUE(sendReady());
    EXPECT_FALSE(screen->countdown().timer()->isValid()) << "nothing left to count";

    // After the countdown, a new tap asks again.
    sendCode();
    EXPECT_EQ(service.requests("/sms/code").size(), 2u);
}

// A refused code request leaves the button ready at once, and the next tap asks again.
TEST_F(PasswordManagerTest, AFailedCodeRequestLeavesTheButtonReady)
{
    open();
    service.answerJSON("/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})");
    // hold keeps the answer back until release, so the second tap lands while the first request is
    // out.
    service.hold("/sms/code");
    tapText("发送验证码");
    tapText("发送验证码");
    waitForRequests("/sms/code", 1);
    EXPECT_FALSE(sendReady()) << "waiting for the answer";
    service.release("/sms/code");
    waitForOverlay("发送太频繁");
    EXPECT_TRUE(sendReady());
    EXPECT_EQ(sendTitle(), "发送验证码");
    // A single request shows the button took no taps while it waited.
    EXPECT_EQ(service.requests("/sms/code").size(), 1u) << "the second tap found the button waiting";

    sendCode();
    EXPECT_EQ(service.requests("/sms/code").size(), 2u);
}

// Back while the code request is out: a refusal still says why no code comes, as the other code
// requests do.
TEST_F(PasswordManagerTest, GoingBackWhileTheCodeIsOutStillShowsItsRefusal)
{
    open();
    service.answerJSON("/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})");
    service.hold("/sms/code");
    tapText("发送验证码");
    waitForRequests("/sms/code", 1);
    // leave asserts the screen is destroyed before the answer arrives, so the refusal must be
    // shown by something that outlives it.
    leave(screen);
    service.release("/sms/code");
    waitForOverlay("发送太频繁");
    EXPECT_EQ(service.requests("/sms/code").size(), 1u);
}

// The countdown keeps neither the closed screen nor its button, and its timer stops.
TEST_F(PasswordManagerTest, TheCountdownEndsWithItsScreen)
{
    open();
    sendCode();
    std::weak_ptr<DDPWDManagerController> watched = screen;
    std::weak_ptr<DDButton> button = screen->verifyBtn();
    // Taken before the pop so the timer can still be checked once the screen is gone.
    auto timer = screen->countdown().timer();
    ASSERT_TRUE(timer->isValid());
    stack->popViewController(false);
    // Drops the test's reference. After the pop, anything still holding the screen or its button
    // would keep it alive and fail the expiry checks.
    screen.reset();
    settle();
    EXPECT_TRUE(watched.expired());
    EXPECT_TRUE(button.expired());
    EXPECT_FALSE(timer->isValid());
}

TEST_F(PasswordManagerTest, ThePasswordIsSetAsTypedAndTheStackReturnsToItsRoot)
{
    struct Case {
        const char* code;
        const char* password;
    } cases[] = {{" 4321 ", " new secret "}, {"", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        screen = std::make_shared<DDPWDManagerController>();
        // The answer carries a renamed user. The checks below expect the same user object, name
        // and cookie as before.
        service.answerJSON("/user/submit/resetpwd", R"({"errNo":0,"userinfo":{"id":"1009","name":"改名了"}})");
        open();
        // Kept to compare identity after the reset.
        auto user = currentUser();
        fill(c.code, c.password);
        tapText("确定");
        waitForOverlay("重置密码成功！");
        settle();
        auto sent = service.requests("/user/submit/resetpwd").back();
        EXPECT_EQ(sent.field("phone"), kBoundPhone);
        EXPECT_EQ(sent.field("code"), c.code);
        EXPECT_EQ(sent.field("newpwd"), c.password);
        // Success pops the stack back to its root.
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        EXPECT_EQ(currentUser(), user) << "the user stays signed in as before";
        EXPECT_EQ(currentUser()->name, "老农友");
        EXPECT_EQ(sessionCookie(), kSession);
    }
}

TEST_F(PasswordManagerTest, ARefusedPasswordKeepsTheScreenAndItsInput)
{
    service.answerJSON("/user/submit/resetpwd", R"({"errNo":100301,"errmsg":"验证码错误"})");
    open();
    fill("4321", "secret1");
    tapText("确定");
    waitForOverlay("验证码错误");
    settle();
    EXPECT_EQ(stack->topViewController(), screen.get());
    EXPECT_EQ(screen->verifyTextField()->text(), "4321");
    EXPECT_EQ(screen->pwdTextField()->text(), "secret1");
    // The refusal comes from the service's errmsg, and both fields stay as typed.
    EXPECT_TRUE(screen->confirmBtn()->isEnabled()) << "ready to try again";
}

TEST_F(PasswordManagerTest, TwoQuickTapsSetThePasswordOnce)
{
    service.answerJSON("/user/submit/resetpwd", R"({"errNo":0})");
    service.hold("/user/submit/resetpwd");
    open();
    fill("4321", "secret1");
    tapText("确定");
    // Lands while the first request is held.
    tapText("确定");
    waitForRequests("/user/submit/resetpwd", 1);
    service.release("/user/submit/resetpwd");
    waitForOverlay("重置密码成功！");
    settle();
    EXPECT_EQ(service.requests("/user/submit/resetpwd").size(), 1u);
}

// Back while the new password is out: it runs to its end and the user is told it was set, where the
// user went back to.
TEST_F(PasswordManagerTest, GoingBackWhileThePasswordIsOutStillTellsItWasSet)
{
    service.answerJSON("/user/submit/resetpwd", R"({"errNo":0})");
    service.hold("/user/submit/resetpwd");
    open();
    fill("4321", "secret1");
    tapText("确定");
    waitForRequests("/user/submit/resetpwd", 1);
    leave(screen);
    service.release("/user/submit/resetpwd");
    waitForOverlay("重置密码成功！");
    settle();
    // With the screen gone, the stack keeps its root and the plain controller. The pop to root
    // that success does with the screen on top has not happened.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(currentUser()->name, "老农友");
    EXPECT_EQ(sessionCookie(), kSession);
}

TEST_F(PasswordManagerTest, NeitherTheCodeNorThePasswordIsLogged)
{
    service.answerJSON("/user/submit/resetpwd", R"({"errNo":0})");
    open();
    ::testing::internal::CaptureStderr();
    sendCode();
    fill("864213", "pass-word-to-hide");
    tapText("确定");
    waitForOverlay("重置密码成功！");
    settle();
    const std::string logged = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(service.requests("/user/submit/resetpwd").size(), 1u);
    EXPECT_EQ(logged.find("864213"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("pass-word-to-hide"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(kSession), std::string::npos) << logged;
}

} // namespace pwdmanager
