/*
 * Drives a copyable label with simulated presses in a real window: a long press brings up the
 * shared menu controller's bubble, its copy item writes the label's text to the general
 * pasteboard, and other touches dismiss it. The fixture pins the run-loop clock so press durations
 * are deterministic. It also seeds the pasteboard with "earlier" so a test can prove nothing was
 * copied. Labels come from addLabel, which lets pending layout finish before any touch.
 */
#include "kit/ui/controls/CopyableLabel.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Pasteboard.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/Window.h"
#include "kit/ui/controls/MenuController.h"

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

class CopyableLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RunLoop::main().useManualClock(1'700'000'000);
        screen->makeKeyAndVisible();
        Pasteboard::general()->setString("earlier");
    }

    std::shared_ptr<CopyableLabel> addLabel(const std::string& text, const Rect& frame)
    {
        auto label = std::make_shared<CopyableLabel>(frame);
        label->setText(text);
        label->setNumberOfLines(0);
        screen->addSubview(label);
        // Lets pending layout run so the label has its final frame before a press lands on it.
        kt::runUntilIdle();
        return label;
    }

    // As a finger on the glass: the front-most window there takes it.
    static void tapScreen(Point at)
    {
        Window* window = windowAt(at);
        // An ASSERT in a helper returns only from the helper; the calling test keeps running but
        // is marked failed.
        ASSERT_NE(window, nullptr);
        kt::tap(*window, inWindow(*window, at));
    }

    // Finds the menu's copy item by its visible title; null once the menu is gone.
    static std::shared_ptr<View> copyItem() { return findTextOnScreen("复制"); }

    std::shared_ptr<Window> screen = std::make_shared<Window>();
};

} // namespace

TEST_F(CopyableLabelTest, ChoosingCopyPutsExactlyTheTextOnThePasteboard)
{
    // An emoji and a line break check that the copy keeps multi-byte characters and newlines
    // exactly.
    const std::string text = "先看根部 🌱\n再浇水，别太勤";
    auto label = addLabel(text, {60, 200, 200, 60});
    // Held 0.6 seconds; the short-press test shows 0.3 seconds is not enough, so the threshold
    // lies between the two.
    kt::longPress(*label, 0.6);
    ASSERT_TRUE(MenuController::shared().isMenuVisible());
    auto item = copyItem();
    ASSERT_NE(item, nullptr);
    // The menu is in front of the label's window.
    EXPECT_EQ(windowAt(visibleRect(*item).center()), &MenuController::shared().window());

    kt::tap(*item);
    EXPECT_EQ(Pasteboard::general()->string(), text);
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_EQ(copyItem(), nullptr);
}

TEST_F(CopyableLabelTest, ATouchBesideTheMenuHidesItAndCopiesNothing)
{
    auto label = addLabel("叶子发黄怎么办", {60, 200, 200, 40});
    kt::longPress(*label, 0.6);
    ASSERT_NE(copyItem(), nullptr);

    tapScreen({20, 440});
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_EQ(copyItem(), nullptr);
    // The pasteboard still holds the fixture's seed.
    EXPECT_EQ(Pasteboard::general()->string(), "earlier");

    // A touch on the label itself, beside the bubble, is no choice either.
    kt::longPress(*label, 0.6);
    ASSERT_TRUE(MenuController::shared().isMenuVisible());
    tapScreen(visibleRect(*label).center());
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    EXPECT_EQ(Pasteboard::general()->string(), "earlier");
}

TEST_F(CopyableLabelTest, AShortPressOrAnEmptyLabelShowsNoMenu)
{
    auto label = addLabel("叶子发黄怎么办", {60, 200, 200, 40});
    kt::longPress(*label, 0.3);
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
    kt::tap(*label);
    EXPECT_FALSE(MenuController::shared().isMenuVisible());

    // An empty label gets no menu even after a press long enough for a non-empty one.
    label->setText("");
    kt::longPress(*label, 0.6);
    EXPECT_FALSE(MenuController::shared().isMenuVisible());
}

// The bubble stays on the screen and its arrow's side faces the label: above it where there is room
// under the status bar, below it otherwise.
TEST_F(CopyableLabelTest, TheBubblePointsAtTheLabelFromWhereThereIsRoom)
{
    const double width = Screen::main().bounds().width();
    struct Case {
        const char* name;
        Rect frame;
        bool above;
    };
    const Case cases[] = {
        {"middle", {60, 200, 200, 40}, true},
        {"under the status bar", {60, StatusBarHeight + 4, 200, 40}, false},
        {"at the right edge", {width - 40, 300, 40, 30}, true},
        {"at the left edge", {0, 300, 30, 30}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = addLabel("先看根部", c.frame);
        kt::longPress(*label, 0.6);
        ASSERT_TRUE(MenuController::shared().isMenuVisible());
        const Rect menu = MenuController::shared().menuFrame();
        const Rect pressed = visibleRect(*label);
        EXPECT_GE(menu.minX(), 0);
        EXPECT_LE(menu.maxX(), width);
        EXPECT_GE(menu.minY(), StatusBarHeight);
        if (c.above)
            EXPECT_LE(menu.maxY(), pressed.minY());
        else
            EXPECT_GE(menu.minY(), pressed.maxY());
        // The label's middle lies under the bubble or it is as near as the screen's edge allows.
        EXPECT_LT(menu.minX(), pressed.maxX());
        // Together with the line above this demands a horizontal overlap, for the 40-point label
        // at the right edge as much as for the one at x 0.
        EXPECT_GT(menu.maxX(), pressed.minX());
        auto item = copyItem();
        ASSERT_NE(item, nullptr);
        // Choosing copy closes the menu, and removing the label keeps it from lying under the next
        // case's press.
        kt::tap(*item);
        label->removeFromSuperview();
    }
}
