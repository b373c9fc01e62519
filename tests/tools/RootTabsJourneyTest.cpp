// A farmer's way round the root tab bar on the demo service: the message and mine slots wait for
// sign-in, a link opens a question on the selected stack, and sign-out goes back to the first slot.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/IncomingURL.h"
#include "tests/support/FakeService.h"

namespace {

class RootTabsJourneyTest : public AppJourneyTest {
protected:
    static bool signInShows()
    {
        auto presented = RootTabBarController.lock()->presentedViewController();
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(presented);
        return stack && dynamic_cast<TLLoginViewController*>(stack->viewControllers().front().get());
    }
};

TEST_F(RootTabsJourneyTest, GatedSlotsOpenAfterSignInAndALinkOpensOnTheSelectedStack)
{
    app = AppDelegate::launch(kit::Value::object());
    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
    settle();
    auto tabs = RootTabBarController.lock();
    ASSERT_FALSE(DDUserManager::sharedInstance().hasLogin());

    // Signed out, the message slot asks for sign-in, keeps the first slot and hides its dot.
    tapText("消息");
    EXPECT_TRUE(signInShows());
    EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::HomeSlot);
    EXPECT_TRUE(DDRedDotManager::sharedManager().msgTabRedDot()->isHidden());

    signInAs("13800001001", "tillora1001");
    EXPECT_FALSE(signInShows());
    EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::MessageSlot);

    // Signed in, mine opens at once with the service's user.
    tapText("我的");
    EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::MineSlot);
    EXPECT_NE(kit::findTextOnScreen("张大山"), nullptr);

    // A link opens the question on the mine stack, from the service.
    kit::IncomingURL::open("tillor://tillora/q?id=30032");
    kit::testing::runUntilIdle();
    settle();
    auto mine = CurrentNavigationController();
    ASSERT_EQ(mine, std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[4]));
    auto* question = dynamic_cast<DDQbController*>(mine->topViewController());
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(waitFor([] { return kit::findTextOnScreen("早稻叶片上出现褐色梭形病斑，是稻瘟病吗？") != nullptr; }));
    mine->popToRootViewController(false);

    // After sign-out the first slot shows and mine asks for sign-in again.
    DDUserManager::sharedInstance().logout();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::HomeSlot);
    tapText("我的");
    EXPECT_TRUE(signInShows());
    EXPECT_EQ(tabs->selectedIndex(), DDTabBarController::HomeSlot);
}

} // namespace
