/*
 * Tests for the first-reply form. Each test starts from the same state: the presenter is shown,
 * and the form, wrapped in a navigation controller, is presented over it with the recorder already
 * set as its delegate. Tests type into the form's text view and tap navigation items by their
 * on-screen titles. They then check the recorder, the shared status overlay and keyboard, and
 * whether the form is still presented. The fixture members are built anew for every test, so
 * recorded texts never carry over.
 */
#include "app/questions/Detail/DDFirstReplyController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/ScrollView.h"
#include "tests/support/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

// Keeps every text the form hands on, in order, so an empty vector means no submission reached the
// delegate.
struct ReplyRecorder : DDFirstReplyControllerDelegate {
    void firstReplyController(DDFirstReplyController&, const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class FirstReplyFormTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The presenter must be on screen before it can present the form; settle() lets the
        // presentation finish before any test reads the first responder or the keyboard.
        show(presenter);
        form->setDelegate(recorder);
        presenter->presentViewController(DDNavigationController::initWithRootViewController(form), true);
        settle();
    }

    void tapItem(const std::string& title)
    {
        auto item = findOnScreen(title);
        ASSERT_NE(item, nullptr) << title;
        kit::testing::tap(*item);
    }

    void type(const std::string& text)
    {
        // Clearing first makes each call replace the text rather than append, which the blank-text
        // loop needs as it types several values into one form.
        form->textView()->setText("");
        kit::testing::typeText(text);
    }

    std::shared_ptr<kit::ViewController> presenter = std::make_shared<kit::ViewController>();
    std::shared_ptr<DDFirstReplyController> form = std::make_shared<DDFirstReplyController>();
    std::shared_ptr<ReplyRecorder> recorder = std::make_shared<ReplyRecorder>();
};

TEST_F(FirstReplyFormTest, OpensTitledWithTheKeyboardUp)
{
    EXPECT_EQ(form->title(), "我来回答");
    EXPECT_TRUE(form->textView()->isFirstResponder());
    EXPECT_TRUE(kit::Keyboard::shared().isVisible());
    EXPECT_EQ(form->textView()->placeholder(), "请输入您的回答");
}

TEST_F(FirstReplyFormTest, BlankTextOnlyAsksForContent)
{
    // Empty, ASCII spaces, mixed spaces, newlines and tabs, and an ideographic space (U+3000) must
    // all count as blank.
    for (const char* text : {"", "   ", " \n\t\n ", "\u3000"}) {
        SCOPED_TRACE(text);
        // The overlay is shared across iterations, so it is dismissed first to make sure a visible
        // overlay comes from this tap.
        kit::StatusOverlay::shared().dismiss();
        type(text);
        tapItem("提交");
        EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), "请输入回复内容");
        EXPECT_TRUE(recorder->texts.empty());
        EXPECT_NE(presenter->presentedViewController(), nullptr) << "the form stays open";
    }
}

TEST_F(FirstReplyFormTest, DelegateGetsTheTextTrimmedAtBothEndsOnly)
{
    type("  叶子发黄 怎么办\n 先浇水\n");
    tapItem("提交");
    ASSERT_EQ(recorder->texts.size(), 1u);
    // Only the two leading spaces and the final newline go; the inner newline and the space after
    // it stay.
    EXPECT_EQ(recorder->texts[0], "叶子发黄 怎么办\n 先浇水");
    settle();
    EXPECT_NE(presenter->presentedViewController(), nullptr) << "closing is the delegate's call";
}

TEST_F(FirstReplyFormTest, CancelClosesWithoutHandingOnTheText)
{
    type("写了一半");
    tapItem("取消");
    settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_TRUE(recorder->texts.empty());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
}

TEST_F(FirstReplyFormTest, LongTextGrowsTheViewAndTheFormScrolls)
{
    std::string longText;
    // Forty lines of the form "第N行\n" give enough height to push the text view past 200 points.
    for (int line = 0; line < 40; ++line)
        longText += "第" + std::to_string(line) + "行\n";
    type(longText);
    // Lets the text view's growth be laid out before its frame is read.
    kit::testing::runUntilIdle();
    auto textView = form->textView();
    EXPECT_GT(textView->frame().height(), 200);
    auto scroll = form->contentScrollView();
    // Content taller than the visible bounds is what makes the form scroll.
    EXPECT_GT(scroll->contentSize().height, scroll->bounds().height());
}

} // namespace
