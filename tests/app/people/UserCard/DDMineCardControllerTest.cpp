/*
 * Tests the signed-in user's own card. The card is filled straight from the user manager's current
 * user without any request, and it follows the manager's change announcements. Its edit button
 * opens only the scene registered under the controller's editor storyboard and scene names. Its
 * answer and question rows push the user's own lists. Each test signs in first and then calls
 * open(), so the card exists only after a user is set.
 */
#include "app/people/UserCard/DDMineCardController.h"

#include "app/Library/Widget/DDButton.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "app/questions/List/DDMyReplyController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/people/UserCard/CardFixture.h"

namespace owncard {

class OwnCardTest : public CardFixture {
protected:
    // Builds a fresh card after the test has signed in, and pushes it with the loop run to idle so
    // its views are loaded before any check.
    void open()
    {
        card = std::make_shared<DDMineCardController>();
        push(card);
    }

    std::shared_ptr<DDMineCardController> card;
};

TEST_F(OwnCardTest, ShowsTheCurrentUserAtOnceAndFollowsItsAnnouncements)
{
    signIn({{"id", 31}, {"name", "张大山"}, {"express", "种了二十年水稻"}, {"fanscount", "3"}});
    open();
    // No loading state and an empty request log: the record comes from the manager, not from the
    // service.
    EXPECT_FALSE(card->showLoading());
    EXPECT_EQ(card->coverView()->nameLabel()->text(), "张大山");
    EXPECT_EQ(card->coverView()->signLabel()->text(), "种了二十年水稻");
    EXPECT_EQ(card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal), "3");
    // The follow button is not shown on one's own card.
    EXPECT_FALSE(kit::testing::isVisible(*card->followBtn()));
    EXPECT_TRUE(service.requests().empty());

    // A local edit, announced again.
    auto& manager = DDUserManager::sharedInstance();
    manager.user()->setExpress("还在学");
    // The card picks up the edited field through the manager's change announcement.
    manager.triggerUserChangeKvo();
    EXPECT_EQ(card->coverView()->signLabel()->text(), "还在学");

    // Signing out leaves the last record shown.
    manager.triggerUserKovWithUser(nullptr);
    EXPECT_EQ(card->coverView()->nameLabel()->text(), "张大山");
    // After the sign-out announcement, the card still holds a user of its own.
    ASSERT_NE(card->user(), nullptr);
}

TEST_F(OwnCardTest, EditOpensTheRegisteredEditorAndNothingElse)
{
    signIn({{"id", 31}});
    open();
    ASSERT_NE(card->editBtn(), nullptr);
    // No editor registered under another name: the button does nothing.
    kit::testing::tap(*card->editBtn());
    EXPECT_EQ(top(), card);

    auto editor = std::make_shared<kit::ViewController>();
    // The factory is registered under the controller's own storyboard and scene constants, and the
    // next tap pushes exactly the controller it returns.
    kit::Storyboard::registerFactory(
        DDMineCardController::kEditorStoryboard, DDMineCardController::kEditorScene, [&] { return editor; });
    kit::testing::tap(*card->editBtn());
    EXPECT_EQ(top(), editor);
}

TEST_F(OwnCardTest, TheRowsOpenTheOwnLists)
{
    signIn({{"id", 31}});
    open();
    // The rows keep the other card's titles.
    EXPECT_NE(kit::testing::findViewByText(*card->view(), "他的回答"), nullptr);
    EXPECT_NE(kit::testing::findViewByText(*card->view(), "他的提问"), nullptr);

    kit::testing::tap(*card->goAnswerListBtn());
    auto answers = top();
    // The own-answers list type is pushed, not the list used for another user's answers.
    EXPECT_NE(std::dynamic_pointer_cast<DDMyReplyController>(answers), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<DDUserReplyListController>(answers), nullptr);
    // Pops back and runs the loop so the next tap starts from the card.
    stack->popViewController(false);
    kit::testing::runUntilIdle();

    kit::testing::tap(*card->goAskListBtn());
    auto questions = std::dynamic_pointer_cast<DDMyAskController>(top());
    ASSERT_NE(questions, nullptr);
    // The question list is for the signed-in id, 31.
    EXPECT_EQ(questions->uid(), kit::Value(31));
}

} // namespace owncard
