// A farmer on the demo service goes round the mine tab: the own card from the header, then every row
// whose screen the storyboard has, each shown without the tab bar and left by its way back.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/UserCard/DDMineCardController.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/lists/TableView.h"
#include "tests/support/FakeService.h"

#include <map>
#include <string>

namespace {

using MineJourneyTest = AppJourneyTest;

TEST_F(MineJourneyTest, TheOwnCardAndEveryRegisteredRowOpenWithoutTheTabBarAndGoBack)
{
    // Launches with no options, waits for the start-up app info, then lets the launch animations
    // end.
    app = AppDelegate::launch(kit::Value::object());
    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
    settle();
    // Signs in the way the phone sign-in screen does, so the mine tab shows the signed-in user.
    signInAs("13800001001", "tillora1001");
    auto tabs = RootTabBarController.lock();
    tapText("我的");
    ASSERT_EQ(tabs->selectedIndex(), DDTabBarController::MineSlot);
    // The navigation stack in front once the mine tab is selected; the mine screen is its top.
    auto stack = CurrentNavigationController();
    ASSERT_NE(stack, nullptr);
    auto* mine = dynamic_cast<TLMineController*>(stack->topViewController());
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // The user's name in the header opens the user's own card, and the tab bar hides while it is
    // pushed.
    tapText("张大山");
    auto* card = dynamic_cast<DDMineCardController*>(stack->topViewController());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    // The card fills in from the service, so the test waits until the name shows on it.
    EXPECT_TRUE(waitFor([] { return kit::findTextOnScreen("张大山") != nullptr; }));
    // An animated pop, so `settle` must run before the top and the tab bar are checked.
    stack->popViewController(true);
    settle();
    EXPECT_EQ(stack->topViewController(), mine);
    EXPECT_FALSE(tabs->tabBar().isHidden());

    // Each row's caption, and the title of the screen it opens when that screen is there.
    const struct {
        const char* caption;
        const char* title;
    } rows[] = {
        {"问答浏览记录", "问答浏览记录"},
        {"我的收藏", "我的收藏"},
        {"我关注的作物", "我关注的作物"},
        {"关注作物的问题", "关注作物的问题"},
        {"我的处方", "我的处方"},
        {"优惠活动", "优惠活动"},
        {"邀请好友", "新的朋友"},
        {"意见反馈", "意见反馈"},
        {"设置", "设置"},
    };
    // Each caption maps to the storyboard scene the mine screen's own row table names. The
    // transparent `std::less<>` lets `count` take a `const char*` without building a string.
    std::map<std::string, std::string, std::less<>> sceneOf;
    for (const auto& group : TLMineController::rows())
        for (const auto& row : group)
            sceneOf[row.caption] = row.scene;
    // With every case also found below, the table and this list hold the same captions; a caption
    // that appeared twice in the table would shrink the map and fail here.
    ASSERT_EQ(sceneOf.size(), std::size(rows)) << "every row of the tab has its case here";

    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        ASSERT_EQ(sceneOf.count(row.caption), 1u);
        // A row counts as registered only if the main storyboard can build its scene.
        const bool registered =
            kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(sceneOf[row.caption]) != nullptr;

        // The lower rows are scrolled up first.
        auto& table = *mine->tableView();
        // Scrolls to the furthest offset, content height minus visible height (1000 - 700 = 300),
        // so the lower rows come on screen.
        if (!kit::findTextOnScreen(row.caption)) {
            table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
            kit::testing::runUntilIdle();
        }
        tapText(row.caption);
        // A row whose scene is missing opens nothing: the mine screen stays on top with the tab
        // bar shown.
        if (!registered) {
            EXPECT_EQ(stack->topViewController(), mine);
            EXPECT_FALSE(tabs->tabBar().isHidden());
            continue;
        }
        // Exactly the mine screen and the one pushed on top of it.
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_EQ(stack->topViewController()->title(), row.title);
        EXPECT_TRUE(tabs->tabBar().isHidden());
        // The way back is the back button's text; after it the mine screen is on top again and the
        // tab bar shows.
        tapText("返回");
        EXPECT_EQ(stack->topViewController(), mine);
        EXPECT_FALSE(tabs->tabBar().isHidden());
    }
}

} // namespace
