// A farmer on the demo service renames themself in the profile editor, sees the mine tab follow
// at once and the service keep it, then sends feedback.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/Feedback/DDFeedBackController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/Profile/DDMineEditInfoController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

// Shows a navigation stack rooted at the mine tab controller on the fixture's window.
class ProfileJourneyTest : public WindowJourneyTest {
protected:
    ProfileJourneyTest()
    {
        registerMainStoryboard();
        showOnWindow(stack);
    }

    // Hands a null user to the shared manager, since the singleton outlives each fixture and would
    // otherwise carry this test's user into the next.
    ~ProfileJourneyTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    // Declared before stack because stack's initializer roots the navigation on it, and members
    // initialize in declaration order.
    std::shared_ptr<TLMineController> mine = std::make_shared<TLMineController>();
    std::shared_ptr<DDNavigationController> stack = DDNavigationController::initWithRootViewController(mine);
};

TEST_F(ProfileJourneyTest, RenamedInTheEditorEverywhereAtOnceThenFeedbackIsSent)
{
    signIn("13800001002", "tillora1002");
    // The app learns the user from the service's entrance answer, then the loop runs so the mine
    // tab renders the name.
    DDUserManager::sharedInstance().triggerUserKovWithUser(
        TLModel::modelOfClass<DDUser>(payload("/entrance")["userinfo"]));
    kit::testing::runUntilIdle();
    ASSERT_NE(kit::findTextOnScreen("孙桂花"), nullptr) << "the mine tab";

    auto editor = DDMineEditInfoController::editController();
    stack->pushViewController(editor, false);
    // Moves the test clock so the pushed editor finishes appearing before it is tapped.
    kit::testing::advance(1);
    tapText("昵称");
    // The typing appends to the existing nickname, so the submitted name becomes "孙桂花" plus "姐",
    // giving "孙桂花姐".
    kit::testing::typeText("姐");
    tapText("提交");
    ASSERT_TRUE(waitFor([&] { return editor->nickNameLabel()->text() == "孙桂花姐"; }));
    kit::testing::advance(1);
    // The editor stays on top after submitting, and the new name has reached both the shared user
    // and the service.
    EXPECT_EQ(stack->topViewController(), editor.get());
    EXPECT_EQ(DDUserManager::sharedInstance().user()->name, "孙桂花姐");
    EXPECT_EQ(payload("/entrance")["userinfo"]["name"], "孙桂花姐");

    stack->popViewController(false);
    kit::testing::advance(1);
    // The mine tab shows the new name on return without another fetch.
    EXPECT_NE(kit::findTextOnScreen("孙桂花姐"), nullptr) << "the mine tab heard of it";

    // The cast yields null if the scene is another type, hence the assert before pushing.
    auto form = std::dynamic_pointer_cast<DDFeedBackController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier(DDFeedBackController::kSceneName));
    ASSERT_TRUE(form);
    stack->pushViewController(form, false);
    kit::testing::advance(1);
    // The number goes to whichever field has focus when the form appears. The description needs a
    // tap on the text view first.
    kit::testing::typeText("13800001002");
    kit::testing::tap(*form->textView());
    kit::testing::typeText("黄瓜苗的叶子卷了，能出个专题吗");
    tapText("提交");
    ASSERT_TRUE(waitFor([] { return kit::StatusOverlay::shared().text() == "反馈成功!"; }));
    kit::testing::advance(1);
    // After the success tip the form pops itself, leaving mine on top.
    EXPECT_EQ(stack->topViewController(), mine.get()) << "the form closed itself";
}

} // namespace
