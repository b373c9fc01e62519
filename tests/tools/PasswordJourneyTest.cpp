// A farmer on the demo service manages the password from settings: one without a phone binds one
// from the password manager, one with a phone sets a new password with the SMS code and signs in
// with it.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/Login/DDPWDManagerController.h"
#include "app/people/Setting/TLSettingController.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

class PasswordJourneyTest : public WindowJourneyTest {
protected:
    PasswordJourneyTest()
    {
        registerMainStoryboard();
        showOnWindow(stack);
    }

    ~PasswordJourneyTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    // The app takes the session the service gave, as at launch.
    void takeTheSession()
    {
        DDUserManager::sharedInstance().triggerUserKovWithUser(
            TLModel::modelOfClass<DDUser>(payload("/entrance")["userinfo"]));
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<TLSettingController> settings = std::make_shared<TLSettingController>();
    std::shared_ptr<DDNavigationController> stack = DDNavigationController::initWithRootViewController(settings);
};

TEST_F(PasswordJourneyTest, AUserWithoutAPhoneBindsOneFromThePasswordManager)
{
    payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
    takeTheSession();
    ASSERT_TRUE(user());
    ASSERT_FALSE(user()->hasRegistPhone());

    tapTextOnceShown("密码管理");
    tapTextOnceShown("去绑定");
    typeInto("请输入手机号码", "13700007005");
    tapTextOnceShown("下一步");
    tapTextOnceShown("确定");
    ASSERT_TRUE(waitFor([&] { return service.lastSmsCode("13700007005").has_value(); }));
    ASSERT_TRUE(waitFor([] { return kit::findTextOnScreen("完成") != nullptr; }));
    kit::testing::advance(1); // the code step has slid in and its code field has the focus
    kit::testing::typeText(*service.lastSmsCode("13700007005"));
    typeInto("请输入密码", "tillora7005");
    tapTextOnceShown("完成");
    ASSERT_TRUE(waitFor([] { return user() && user()->phone == "13700007005"; }));
    kit::testing::advance(1);
    EXPECT_EQ(stack->topViewController(), settings.get()) << "back at the root";
    EXPECT_EQ(user()->name, "微信农友");

    // Bound now: the manager opens without the offer, and the number signs in with the password.
    tapTextOnceShown("密码管理");
    EXPECT_NE(dynamic_cast<DDPWDManagerController*>(stack->topViewController()), nullptr);
    EXPECT_EQ(kit::findTextOnScreen("去绑定"), nullptr);
    signIn("13700007005", "tillora7005");
}

TEST_F(PasswordJourneyTest, ANewPasswordSetWithTheCodeSignsIn)
{
    signIn("13800001002", "tillora1002");
    takeTheSession();
    tapTextOnceShown("密码管理");
    tapTextOnceShown("发送验证码");
    ASSERT_TRUE(waitFor([&] { return service.lastSmsCode("13800001002").has_value(); }));
    typeInto("请输入验证码", *service.lastSmsCode("13800001002"));
    typeInto("请输入新密码", "renewed-1002");
    tapTextOnceShown("确定");
    ASSERT_TRUE(waitFor([] { return kit::StatusOverlay::shared().text() == "重置密码成功！"; }));
    kit::testing::advance(1);
    EXPECT_EQ(stack->topViewController(), settings.get()) << "back at the root";
    EXPECT_EQ(payload("/entrance")["userinfo"]["id"], 1002) << "still signed in";

    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "tillora1002"}}).description, "密码错误");
    signIn("13800001002", "renewed-1002");
}

} // namespace
