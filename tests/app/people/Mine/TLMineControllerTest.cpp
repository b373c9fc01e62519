#include "app/people/Mine/TLMineController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "tests/app/Library/Base/ScreenFixture.h"

namespace minescreen {

class TLMineControllerTest : public ScreenFixture {
protected:
    ~TLMineControllerTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }
};

// The name follows the current user; the activity dot sits hidden at the top right of "优惠活动".
TEST_F(TLMineControllerTest, ShowsTheUsersNameAndCarriesTheHiddenActivityDot)
{
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "41"}, {"name", "李四"}}));
    auto mine = std::make_shared<TLMineController>();
    show(DDNavigationController::initWithRootViewController(mine));
    EXPECT_NE(findOnScreen("李四"), nullptr);
    EXPECT_FALSE(mine->hidesBottomBarWhenPushed());

    auto label = findOnScreen("优惠活动");
    ASSERT_NE(label, nullptr);
    const auto& dot = DDRedDotManager::sharedManager().activityRedDot();
    ASSERT_EQ(dot->superview(), label->superview());
    EXPECT_EQ(dot->frame(), (kit::Rect{label->frame().maxX(), label->frame().minY(), 8, 8}));
    EXPECT_TRUE(dot->isHidden());

    users.triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "42"}, {"name", "王五"}}));
    kit::testing::runUntilIdle();
    EXPECT_EQ(findOnScreen("李四"), nullptr);
    EXPECT_NE(findOnScreen("王五"), nullptr);
}

} // namespace minescreen
