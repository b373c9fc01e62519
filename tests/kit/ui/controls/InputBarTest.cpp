/*
 * Exercises the input bar in a 375 by 667 window: its send button's enabled and hidden states, the
 * send hook, growth up to a line cap followed by scrolling, and following the keyboard. The
 * fixture pins the bar to the window's bottom and sides and puts the view above between the
 * window's top and the bar, so the bar's height changes shrink or grow that view. The bar's bottom
 * constraint is handed to a KeyboardFollower, which the last test shows moving the bar up by the
 * keyboard's height. Text goes in through the shared keyboard as a user would type it, and the run
 * loop is drained after each step.
 */
#include "kit/ui/controls/InputBar.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/KeyboardFollower.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kit;

namespace {

// A phone-sized window with a list-like view above a bar on its bottom edge, the bar following the keyboard.
class InputBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().useManualClock(1'700'000'000);
        // Makes sure the shared keyboard exists before any text view takes focus.
        Keyboard::shared();
        window->addSubview(above);
        window->addSubview(bar);
        std::shared_ptr<MadeConstraint> bottom;
        makeConstraints(*bar, [&](ConstraintMaker& make) {
            make.left().right().equalTo(window);
            bottom = make.bottom().equalTo(window);
        });
        makeConstraints(*above, [&](ConstraintMaker& make) {
            make.left().right().top().equalTo(window);
            make.bottom().equalTo(bar->topAnchor());
        });
        // The follower gets the bar's bottom constraint and adjusts it while the keyboard overlaps
        // the window.
        follower = std::make_unique<KeyboardFollower>(*window, bottom);
        // The hook records each send and answers with takes, which decides whether the bar clears
        // its text.
        bar->setSendHook([this](const std::string& text) {
            sent.push_back(text);
            return takes;
        });
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    // The keyboard is process-wide: leave it down for the next test.
    void TearDown() override
    {
        window->endEditing(true);
        // Lets the hide animation finish so the keyboard is fully down.
        kit::testing::advance(Keyboard::animationDuration);
    }

    void type(const std::string& text)
    {
        bar->textView().becomeFirstResponder();
        Keyboard::shared().type(text);
        // Drains queued work so the bar's layout and button state reflect the new text.
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    std::shared_ptr<View> above = std::make_shared<View>();
    std::shared_ptr<InputBar> bar = InputBar::make();
    std::unique_ptr<KeyboardFollower> follower;
    std::vector<std::string> sent;
    bool takes = true;
};

TEST_F(InputBarTest, SendIsEnabledExactlyWhenTheTrimmedTextIsNotEmpty)
{
    struct Case {
        const char* text;
        bool enabled;
    };
    const Case cases[] = {
        {"", false},
        {" ", false},
        {" \n\t\r\n", false},
        {"\u3000\u00a0", false}, // ideographic and no-break spaces are blanks too
        {"a", true},
        {"\n 好 \n", true},
    };
    bar->setKeepsSendButtonVisible(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Text set from code, not typed, must enable the button too, so each case starts from
        // enabled.
        bar->setText("x"); // from code: the rule runs as well
        EXPECT_TRUE(bar->sendButton().isEnabled());
        bar->setText({});
        type(c.text);
        EXPECT_EQ(bar->text(), c.text);
        EXPECT_EQ(bar->sendButton().isEnabled(), c.enabled);
        // keepsSendButtonVisible is on, so only the enabled state differs between cases.
        EXPECT_FALSE(bar->sendButton().isHidden());
    }
}

TEST_F(InputBarTest, SendButtonHidesOnEmptyTextUnlessKeptVisible)
{
    // Hidden at first: the text is empty and keepsSendButtonVisible has not been set.
    EXPECT_TRUE(bar->sendButton().isHidden());
    const double wide = bar->textView().frame().width();
    type(" ");
    EXPECT_FALSE(bar->sendButton().isHidden()) << "a blank is text, though send stays disabled";
    EXPECT_FALSE(bar->sendButton().isEnabled());
    EXPECT_LT(bar->textView().frame().width(), wide) << "the text view gives the button room";
    EXPECT_LE(bar->textView().frame().maxX(), bar->sendButton().frame().minX());
    bar->setText({});
    EXPECT_TRUE(bar->sendButton().isHidden());
    bar->setKeepsSendButtonVisible(true);
    EXPECT_FALSE(bar->sendButton().isHidden());
}

TEST_F(InputBarTest, PressHandsTheTextToTheHookAndClearsWhatItTook)
{
    struct Case {
        bool takes;
        const char* textAfter;
    };
    const Case cases[] = {{true, ""}, {false, " hello\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.takes);
        sent.clear();
        takes = c.takes;
        bar->setText({});
        type(" hello\n");
        kit::testing::tap(bar->sendButton());
        // The hook gets the text as typed, surrounding blanks included.
        EXPECT_EQ(sent, std::vector<std::string>{" hello\n"}) << "as typed: trimming is the hook's business";
        EXPECT_EQ(bar->text(), c.textAfter);
        // When the hook takes the text the bar empties and send disables; when it refuses, the
        // text stays and send stays enabled.
        EXPECT_EQ(bar->sendButton().isEnabled(), !c.takes);
    }
}

TEST_F(InputBarTest, GrowsWithItsTextUpToTheMostLinesThenScrolls)
{
    const double oneLine = bar->frame().height();
    EXPECT_GT(oneLine, 2 * InputBar::padding);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 667);

    type("1\n2\n3");
    const double threeLines = bar->frame().height();
    // Two extra lines must add more than one and a half line heights.
    EXPECT_GT(threeLines, oneLine + bar->textView().font().lineHeight() * 1.5);
    EXPECT_DOUBLE_EQ(above->frame().maxY(), bar->frame().minY()) << "the view above gives way";

    type("\n4\n5\n6\n7");
    const double capped = bar->frame().height();
    EXPECT_GT(capped, threeLines);
    EXPECT_GT(bar->textView().contentSize().height, bar->textView().frame().height()) << "the rest scrolls";
    bar->setMaximumNumberOfLines(2);
    kit::testing::runUntilIdle();
    // Lowering the cap to two lines shrinks the bar below the three-line height.
    EXPECT_LT(bar->frame().height(), threeLines);

    bar->setText({});
    kit::testing::runUntilIdle();
    // Cleared text returns exactly to the one-line height.
    EXPECT_DOUBLE_EQ(bar->frame().height(), oneLine);
}

TEST_F(InputBarTest, TheBoxShowsItsTextWholeAsItGrowsThenItsLastLinesWhole)
{
    // One line at a time, as a person types: the box grows a line after the text did. Descenders
    // reach down to the bottom of their line.
    auto& view = bar->textView();
    std::string text;
    for (int line = 1; line <= 7; ++line) {
        SCOPED_TRACE(line);
        // Each line after the first starts with a break; the Latin letters with descenders check
        // that each line's bottom fits inside the box.
        const std::string typed = (line > 1 ? "\n第" : "第") + std::to_string(line) + "行 gjpqy";
        type(typed);
        text += typed;
        ASSERT_EQ(view.text(), text);
        const double shown = view.bounds().height();
        const double content = view.contentSize().height;
        if (line <= bar->maximumNumberOfLines()) {
            EXPECT_LE(content, shown) << "the box has grown to the text";
            EXPECT_DOUBLE_EQ(view.contentOffset().y, 0) << "the first line is not pushed over the top edge";
        } else {
            EXPECT_GT(content, shown);
            // Past the cap the view scrolls so that its content's bottom meets the box's bottom.
            EXPECT_DOUBLE_EQ(view.contentOffset().y, content - shown) << "the last line at the bottom, no gap below";
        }
    }
    // Scrolled: nothing of a line above the ones shown peeks in between the box's edge and the text.
    const Image picture = snapshot(view);
    const EdgeInsets insets = view.textContainerInset();
    const double scale = picture.scale();
    const int lastRow = int((view.bounds().height() - 1) * scale);
    int ink = 0;
    // Skips the outermost point at the top and bottom and two points at each side, then counts
    // dark pixels only in the rows of the top and bottom insets, where no text should be drawn.
    for (int y = int(scale); y < lastRow; ++y) {
        const double at = y / scale;
        if (at >= insets.top && at < view.bounds().height() - insets.bottom)
            continue;
        for (int x = int(2 * scale); x < picture.pixelWidth() - int(2 * scale); ++x)
            ink += picture.pixel(x, y).red < 128;
    }
    EXPECT_EQ(ink, 0) << "dark pixels between the box's edges and its lines";
}

TEST_F(InputBarTest, FollowsTheKeyboardUpAndDown)
{
    const double aboveHeight = above->frame().height();
    bar->textView().becomeFirstResponder();
    kit::testing::advance(Keyboard::animationDuration);
    EXPECT_DOUBLE_EQ(follower->overlap(), Keyboard::height);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 667 - Keyboard::height);
    // The view above shrinks by exactly the keyboard's height.
    EXPECT_DOUBLE_EQ(above->frame().height(), aboveHeight - Keyboard::height);
    EXPECT_DOUBLE_EQ(above->frame().minY(), 0) << "the view above shrinks, it does not move";

    bar->textView().resignFirstResponder();
    kit::testing::advance(Keyboard::animationDuration);
    EXPECT_DOUBLE_EQ(follower->overlap(), 0);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 667);
    EXPECT_DOUBLE_EQ(above->frame().height(), aboveHeight);
}

} // namespace
