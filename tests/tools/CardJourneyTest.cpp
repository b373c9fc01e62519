// A farmer's way from a question to the people around its asker on the demo service: open the
// asker's card from the question, follow them and see the fan count go up, then find oneself among
// their fans.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/people/UserCard/DDUserCardCoverView.h"
#include "app/questions/Detail/DDQBHeaderView.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

class CardJourneyTest : public TabsJourneyTest {
protected:
    // The people screens are registered when the fixture is made, so the avatar tap and the
    // fan-count tap can push the card and the fan list onto the stack.
    CardJourneyTest() { registerPeopleScreens(); }
};

TEST_F(CardJourneyTest, OpenTheAskersCardFollowThemAndFindOneselfAmongTheFans)
{
    signIn("13800001008", "tillora1008");
    // The signed-in user is named 马玉梅 here, so the fan list at the end can be searched for that
    // name.
    DDUserManager::sharedInstance().triggerUserKovWithUser(
        TLModel::modelOfClass<DDUser>({{"id", 1008}, {"name", "马玉梅"}}));

    auto detail = DDQbController::initWithQid("30032");
    stack->pushViewController(detail, false);
    ASSERT_TRUE(waitFor([&] { return detail->model() != nullptr; }));
    // The manual clock moves one second so the push ends and the header's avatar is on screen
    // before it is tapped.
    kit::testing::advance(1);
    kit::testing::tap(*detail->headerView()->avatarView());
    kit::testing::advance(1);

    // The avatar tap pushes the asker's card, so it is the last controller on the stack.
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(stack->viewControllers().back());
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(waitFor([&] { return card->user() != nullptr; }));
    kit::testing::runUntilIdle();
    EXPECT_EQ(card->coverView()->nameLabel()->text(), "张大山");
    // The count is read as the button's title before following; for example, a title of "12" must
    // read "13" afterwards.
    const std::string fansBefore = card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal);

    kit::testing::tap(*card->followBtn());
    // The follow is answered when the card's user is marked followed; only then is the cover's
    // count compared.
    ASSERT_TRUE(waitFor([&] { return card->user()->followed; }));
    kit::testing::runUntilIdle();
    EXPECT_EQ(card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal),
        std::to_string(std::stoi(fansBefore) + 1));

    kit::testing::tap(*card->coverView()->fansNumBtn());
    kit::testing::advance(1);
    auto fans = std::dynamic_pointer_cast<DDFansListController>(stack->viewControllers().back());
    ASSERT_NE(fans, nullptr);
    ASSERT_TRUE(waitFor([&] { return !fans->userList().empty(); }));
    kit::testing::runUntilIdle();
    // One row per fan, now including the signed-in user: 12 fans before following gives 13 rows.
    EXPECT_EQ(fans->tableView()->numberOfRowsInSection(0), std::stoi(fansBefore) + 1);
    EXPECT_NE(kit::findTextOnScreen("马玉梅"), nullptr);
}

} // namespace
