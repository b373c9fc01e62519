// A farmer on the promotions screen of the demo service: a promo code goes in once (the second time
// the service says it was used), and the start-up answer's activity opens from its card to its page.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/Promotion/DDActivityCardAlertView.h"
#include "app/discovery/Promotion/DDActivityHeaderView.h"
#include "app/discovery/Promotion/DDPromotionController.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"

namespace {

// Builds its own window holding a stack whose root is an empty view controller, and on it pushes
// the promotion screen.
class PromotionJourneyTest : public JourneyTest {
protected:
    PromotionJourneyTest() : JourneyTest(true)
    {
        registerMainStoryboard();
        // Time on the main run loop moves only when the test moves it.
        kit::RunLoop::main().useManualClock(1'700'000'000);
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }
    ~PromotionJourneyTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    // Searches every window the kit knows of, in its order, and returns the first view showing the
    // text, or null.
    std::shared_ptr<kit::View> find(const std::string& text) const
    {
        for (auto* shown : kit::Window::windows())
            if (auto view = kit::testing::findViewByText(*shown, text))
                return view;
        return nullptr;
    }

    // Types the code, applies it and confirms; the tip the answer brings.
    std::string submit(DDPromotionController& screen, const std::string& typed)
    {
        screen.promoCodeField()->setText(typed);
        kit::testing::tap(*screen.useBtn());
        // Dismissing the earlier tip first means the wait below passes only once this answer's tip
        // shows, not on a stale one.
        kit::StatusOverlay::shared().dismiss();
        kit::testing::tap(*find("确定"));
        EXPECT_TRUE(waitFor([] { return kit::StatusOverlay::shared().isVisible(); }));
        std::string tip = kit::StatusOverlay::shared().text();
        settle();
        return tip;
    }

    // Declared before stack and used by the constructor only after both exist.
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
};

TEST_F(PromotionJourneyTest, SubmitAPromoCodeThenOpenTheActivityFromItsCard)
{
    auto& users = DDUserManager::sharedInstance();
    users.loadAppInfo();
    // The promotion screen reads the activity from the start-up answer, so both it and the session
    // must be in place before the screen is made.
    ASSERT_TRUE(waitFor([&] { return users.appinfo() && users.hasLogin(); }));

    auto screen = std::dynamic_pointer_cast<DDPromotionController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(DDPromotionController::kSceneName));
    ASSERT_TRUE(screen);
    stack->pushViewController(screen, false);
    settle();

    // Order matters: the second call sees the first use of the code, and a different code does not
    // exist.
    EXPECT_EQ(submit(*screen, "QINGHE88"), "提交成功");
    EXPECT_EQ(submit(*screen, "QINGHE88"), "优惠码已经使用过了");
    EXPECT_EQ(submit(*screen, "QINGHE89"), "优惠码不存在");

    // The activity from the start-up answer fills the card and unhides the activity view.
    ASSERT_FALSE(screen->activityView()->isHidden());
    EXPECT_EQ(screen->activityCard()->titleLabel()->text(), "春耕备耕专家直播");
    // Tapping the card raises an alert carrying the activity's description, and its link pushes
    // the activity's web page with id 7001 in its URL.
    kit::testing::tap(*screen->activityCard()->control());
    settle();
    ASSERT_TRUE(screen->activityAlert());
    EXPECT_NE(kit::testing::findViewByText(*screen->view(), "十位农技专家在线答疑，教你科学备耕"), nullptr);
    kit::testing::tap(*find("点击这里, 闪电直达"));
    settle();
    auto* page = dynamic_cast<DDActivityWebViewController*>(stack->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->activityModel()->id, "7001");
    EXPECT_NE(page->url().find("/h5/activity?id=7001"), std::string::npos);
}

} // namespace
