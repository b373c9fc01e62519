#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/app/Library/Base/ScreenFixture.h"
#include "tests/support/FakeService.h"

#include <cstdlib>

namespace loginscreen {

class TLLoginViewControllerTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        setenv("TILLORA_BASE_URL", service.baseURL().c_str(), 1);
        ScreenFixture::SetUp();
        show(DDNavigationController::initWithRootViewController(login));
    }
    void TearDown() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    tillora::test::FakeService service;
    std::shared_ptr<TLLoginViewController> login = std::make_shared<TLLoginViewController>();
};

// The approved code signs in with the answer's user; an answer without one says "登录失败".
TEST_F(TLLoginViewControllerTest, WeChatCodeSignsInWithTheAnswersUser)
{
    struct Case {
        const char* answer;
        bool signedIn;
    } cases[] = {
        {R"({"errNo":0})", false},
        {R"({"errNo":0,"userinfo":{"id":"41","name":"李四"}})", true},
    };
    auto& users = DDUserManager::sharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.answerJSON("/user/sns/weixin", c.answer);
        const auto before = service.requests().size();
        login->onAuthResponse({kit::WeChatSuccess, "CODE1", "s"});
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return users.hasLogin() || kit::StatusOverlay::shared().isVisible(); },
            tillora::test::kExchangeGuardSeconds));
        ASSERT_EQ(service.requests().size(), before + 1) << kit::StatusOverlay::shared().text();
        EXPECT_EQ(service.requests().back().field("code"), "CODE1");
        EXPECT_EQ(users.hasLogin(), c.signedIn);
        if (!c.signedIn) {
            EXPECT_EQ(kit::StatusOverlay::shared().text(), "登录失败");
        }
        kit::StatusOverlay::shared().dismiss();
    }
}

} // namespace loginscreen
