// A farmer signs in on the demo service through the real screens: registers with the SMS code the
// phone received, resets a forgotten password, and signs in with WeChat and with QQ. Each sign-in
// closes the sign-in stack and runs the gated action (the message slot) once.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "kit/net/CookieStore.h"
#include "kit/services/Push.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

class SignInJourneyTest : public AppJourneyTest {
protected:
    // The phone's keys and its WeChat and QQ accounts are the demo phone's (the fixture's).
    SignInJourneyTest() { kit::PushService::setCurrent(std::make_shared<kit::LocalPushService>()); }

    // Launches signed out and opens the message slot, which waits for a sign-in.
    void launchAndOpenMessages()
    {
        app = AppDelegate::launch(kit::Value::object());
        ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
        settle();
        tapTextOnceShown("消息");
        ASSERT_NE(kit::findTextOnScreen("创建您的Tillora帐号"), nullptr);
        EXPECT_EQ(RootTabBarController.lock()->selectedIndex(), DDTabBarController::HomeSlot);
    }

    // The phone step and the alert, then the code the phone received with a password.
    void proveNumber(const std::string& phone, const std::string& password, const std::string& button)
    {
        typeInto("请输入手机号码", phone);
        tapTextOnceShown("下一步");
        tapTextOnceShown("确定");
        ASSERT_TRUE(waitFor([&] { return service.lastSmsCode(phone).has_value(); }));
        ASSERT_TRUE(waitFor([] { return kit::findTextOnScreen("请输入验证码") != nullptr; }));
        settle(); // the code step has slid in and its code field has the focus
        kit::testing::typeText(*service.lastSmsCode(phone));
        typeInto("请输入密码", password);
        tapTextOnceShown(button);
    }

    // Signed in as the user named, the sign-in stack gone and the message slot in front.
    void expectSignedInToMessages(const std::string& name)
    {
        ASSERT_TRUE(waitFor([&] { return user() && user()->name == name; })) << name;
        settle();
        auto tabs = RootTabBarController.lock();
        EXPECT_EQ(tabs->presentedViewController(), nullptr);
        EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::MessageSlot) << "the gated action ran";
    }
};

// What the app and the service write to the console (the log's console side) carries the code only
// in the SMS gateway's line, and never the password or the session's token.
TEST_F(SignInJourneyTest, RegisteringWithTheSmsCodeArrivesSignedInAtTheMessages)
{
    testing::internal::CaptureStderr();
    launchAndOpenMessages();
    tapTextOnceShown("创建您的Tillora帐号");
    proveNumber("13700007001", "tillora7001", "注册");
    expectSignedInToMessages("农友7001");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(user()->phone, "13700007001");
    const std::string code = service.lastSmsCode("13700007001").value_or("?");
    EXPECT_EQ(console.find("tillora7001"), std::string::npos);
    const auto codeAt = console.find(code);
    ASSERT_NE(codeAt, std::string::npos) << "the SMS gateway's line";
    EXPECT_EQ(console.find(code, codeAt + 1), std::string::npos) << console;
    std::string token;
    for (const kit::Cookie& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
        if (cookie.name == "token")
            token = cookie.value;
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(console.find(token), std::string::npos);

    // The new password signs in on the service.
    signIn("13700007001", "tillora7001");
}

TEST_F(SignInJourneyTest, AForgottenPasswordIsResetWithACodeAndSignsIn)
{
    launchAndOpenMessages();
    tapTextOnceShown("通过手机号登录");
    tapTextOnceShown("忘记密码?");
    typeInto("请输入手机号码", "13800001003");
    tapTextOnceShown("下一步");
    tapTextOnceShown("确定");
    ASSERT_TRUE(waitFor([&] { return service.lastSmsCode("13800001003").has_value(); }));
    ASSERT_TRUE(waitFor([] { return kit::findTextOnScreen("请输入新密码") != nullptr; }));
    settle(); // the code step has slid in and its code field has the focus
    kit::testing::typeText(*service.lastSmsCode("13800001003"));
    typeInto("请输入新密码", "newpass3");
    tapTextOnceShown("重置");
    expectSignedInToMessages("周小军");
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001003"}, {"pwd", "tillora1003"}}).description, "密码错误");
    signIn("13800001003", "newpass3");
}

TEST_F(SignInJourneyTest, WeChatSignInThroughTheWeChatApp)
{
    launchAndOpenMessages();
    tapTextOnceShown("社交帐号登录");
    tapTextOnceShown("微信");
    expectSignedInToMessages("微信农友");
}

TEST_F(SignInJourneyTest, QQSignInThroughTheShareLibrary)
{
    launchAndOpenMessages();
    tapTextOnceShown("社交帐号登录");
    tapTextOnceShown("QQ");
    expectSignedInToMessages("QQ农友");
}

} // namespace
