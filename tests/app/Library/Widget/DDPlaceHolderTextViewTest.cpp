/*
 * Checks the placeholder text view: the placeholder label is made only at the first draw and only
 * when a placeholder has been set. The label sits behind the text, 8 points in and wrapping within
 * the view, and it fades to 0 while there is text and back to 1 when the text is empty. The
 * fixture puts a 310×200 view in a window on a manual clock with a 15-point font. lastFade reads
 * the newest opacity animation of the label, and inkCorner finds where drawn ink begins.
 */
#include "app/Library/Widget/DDPlaceHolderTextView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DDPlaceHolderTextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is manual, so the fades only move on when a test advances it.
        kit::RunLoop::main().useManualClock(1'700'000'000);
        window->addSubview(textView);
        window->makeKeyAndVisible();
        // The font is set before any placeholder, because the label copies the font when it is
        // made.
        textView->setFont({15, false});
    }
    // As the screen shows it.
    void draw() { kit::snapshot(*window); }
    // The opacity the label is heading for, and over how long, from the newest animation.
    std::pair<double, double> lastFade() const
    {
        const auto& running = kit::runningAnimations();
        // The search runs from the newest animation to the oldest, so a later fade wins over an
        // earlier one. It returns {−1, −1} when the label has no opacity change.
        for (auto it = running.rbegin(); it != running.rend(); ++it)
            for (const auto& change : (*it)->changes)
                if (change.view == textView->placeHolderLabel() && change.property == kit::AnimatedProperty::Alpha)
                    return {std::get<double>(change.to), (*it)->duration};
        return {-1, -1};
    }
    // The top-left corner of the ink on the view's white, in pixels.
    std::pair<int, int> inkCorner()
    {
        const kit::Image image = kit::snapshot(*textView);
        // These start past the image, so a snapshot with no ink gives (width, height).
        int left = image.pixelWidth(), top = image.pixelHeight();
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (image.pixel(x, y).red < 250) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        return {left, top};
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    // The view is 310 wide, so with 8 points in at each side the label is at most 294 wide.
    std::shared_ptr<DDPlaceHolderTextView> textView =
        std::make_shared<DDPlaceHolderTextView>(kit::Rect{5, 5, 310, 200});
};

} // namespace

TEST_F(DDPlaceHolderTextViewTest, WithoutAPlaceholderNoLabelIsEverMade)
{
    EXPECT_EQ(textView->placeholder(), "");
    EXPECT_EQ(textView->placeholderColor(), kit::Color::white(2.0 / 3));
    draw();
    kit::testing::tap(*textView);
    kit::testing::typeText("水稻");
    textView->setText("");
    // Drawing, typing and emptying the text are all tried, and none of them makes a label while
    // the placeholder is empty.
    draw();
    EXPECT_EQ(textView->placeHolderLabel(), nullptr);
    EXPECT_EQ(textView->viewWithTag(DDPlaceHolderTextView::placeHolderLabelTag), nullptr);
}

TEST_F(DDPlaceHolderTextViewTest, TheFirstDrawMakesTheLabelBehindTheText)
{
    textView->setPlaceholder("请输入您的回答");
    textView->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    EXPECT_EQ(textView->placeHolderLabel(), nullptr) << "not before it is drawn";
    draw();
    kit::Label* label = textView->placeHolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(textView->viewWithTag(DDPlaceHolderTextView::placeHolderLabelTag), label);
    // Being first among the subviews puts the label behind the typed text.
    EXPECT_EQ(textView->subviews().front().get(), label);
    EXPECT_EQ(label->text(), "请输入您的回答");
    EXPECT_EQ(label->textColor(), UIColor::dd_textPlaceHolderColor());
    EXPECT_EQ(label->font(), (kit::Font{15, false}));
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_EQ(label->alpha(), 1);
    EXPECT_EQ(label->frame().origin, (kit::Point{8, 8}));
    EXPECT_LE(label->frame().width(), 310 - 16);
    EXPECT_GT(label->frame().height(), 0);

    // Later font and colour changes stay away from the label; the text follows at the next draw.
    textView->setFont({20, true});
    textView->setPlaceholderColor({1, 0, 0, 1});
    textView->setPlaceholder("请输入举报内容");
    draw();
    // The font and colour were copied into the label when it was made; only its text follows the
    // next draw.
    EXPECT_EQ(label->font(), (kit::Font{15, false}));
    EXPECT_EQ(label->textColor(), UIColor::dd_textPlaceHolderColor());
    EXPECT_EQ(label->text(), "请输入举报内容");
}

TEST_F(DDPlaceHolderTextViewTest, ALongPlaceholderWrapsAtTheViewsWidth)
{
    textView->setPlaceholder(
        "请输入反馈,我们将不断为您改进。请输入反馈,我们将不断为您改进。请输入反馈,我们将不断为您改进。");
    draw();
    kit::Label* label = textView->placeHolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->frame().width(), 310 - 16);
    // Taller than two 15-point lines means the text wrapped.
    EXPECT_GT(label->frame().height(), 2 * 15) << "more than one line";
}

TEST_F(DDPlaceHolderTextViewTest, TextFadesThePlaceholderOutAndItsAbsenceBackIn)
{
    textView->setPlaceholder("请添加您的处方");
    draw();
    kit::Label* label = textView->placeHolderLabel();
    ASSERT_NE(label, nullptr);

    struct Step {
        const char* what;
        std::function<void()> act;
        double alpha;
    };
    const Step steps[] = {
        {"first character typed", [] { kit::testing::typeText("稻"); }, 0},
        {"second character typed", [] { kit::testing::typeText("瘟"); }, 0},
        {"one deleted", [this] { textView->deleteBackward(); }, 0},
        {"last deleted", [this] { textView->deleteBackward(); }, 1},
        {"set from code", [this] { textView->setText("小麦"); }, 0},
        {"emptied from code", [this] { textView->setText(""); }, 1},
    };
    kit::testing::tap(*textView);
    ASSERT_TRUE(textView->isFirstResponder());
    double before = label->alpha();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(label->alpha(), step.alpha);
        // A step that leaves the opacity where it was starts no fade, so lastFade would find an
        // older one.
        if (step.alpha != before) { // a fade with nothing to change leaves no animation behind
            EXPECT_EQ(lastFade(), std::make_pair(step.alpha, DDPlaceHolderTextView::fadeDuration));
        }
        before = step.alpha;
        // The clock moves on between steps so that each fade runs on before the next step starts.
        kit::testing::advance(1);
    }
}

TEST_F(DDPlaceHolderTextViewTest, ADrawWithTextKeepsThePlaceholderHidden)
{
    // The text is set before the placeholder and before the first draw, so the label is made
    // already hidden.
    textView->setText("已有内容");
    textView->setPlaceholder("请输入");
    draw();
    ASSERT_NE(textView->placeHolderLabel(), nullptr);
    EXPECT_EQ(textView->placeHolderLabel()->alpha(), 0);
}

TEST_F(DDPlaceHolderTextViewTest, TypedTextStartsWhereThePlaceholderWas)
{
    // Same words in the same ink, so only their places can differ.
    textView->setPlaceholder("详细描述您的问题");
    // Black ink makes the placeholder's corner easy to find with the same test used for the typed
    // text.
    textView->setPlaceholderColor({0, 0, 0, 1});
    draw();
    const auto placeholder = inkCorner();
    // A corner left of the middle shows that ink was found and the corner is not the empty-image
    // value.
    ASSERT_LT(placeholder.first, 310 / 2) << "the placeholder is drawn";

    kit::testing::tap(*textView);
    kit::testing::typeText("详细描述您的问题");
    kit::testing::advance(1);
    ASSERT_EQ(textView->placeHolderLabel()->alpha(), 0);
    // Giving up focus hides the caret, whose ink would otherwise move the corner.
    textView->resignFirstResponder(); // the caret's ink aside
    // Equal corners mean the typed text starts at the same inset as the placeholder.
    EXPECT_EQ(inkCorner(), placeholder);
}
