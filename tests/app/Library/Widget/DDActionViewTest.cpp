/*
 * Tests DDActionView, a bottom sheet. showInView adds the sheet on a later loop turn to the window
 * of the view it is given, covering the whole window. It also darkens a backdrop (bgView) and sets
 * the held panel at the window's bottom edge, at that window's width. hide moves the panel below
 * the window and clears the backdrop at once, and takes the sheet off the window after
 * hideDuration. While it is shown, the window's reference is enough to keep the sheet alive. A
 * manual clock means animation time passes only through advance.
 */
#include "app/Library/Widget/DDActionView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// The panel's height: in a 568-point window, the shown panel's top edge is at 568 - 182 = 386.
constexpr double panelHeight = 182;

class DDActionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed manual clock makes animations end only when the test advances time.
        kit::RunLoop::main().useManualClock(1'700'000'000);
        window->addSubview(content);
        window->makeKeyAndVisible();
    }
    // As a subclass makes itself: zero frame, its panel added and handed over.
    static std::shared_ptr<DDActionView> makeSheet()
    {
        auto sheet = std::make_shared<DDActionView>();
        auto panel = std::make_shared<kit::View>(kit::Rect{0, 0, 100, panelHeight});
        panel->setBackgroundColor({1, 1, 1, 1});
        sheet->addSubview(panel);
        // The sheet gets the panel to position; until it is shown, the panel keeps its own
        // 100-point frame.
        sheet->setHolderView(panel);
        return sheet;
    }
    // The sheet counts as shown only when it hangs from the window itself, not from the view it
    // was given.
    bool onScreen(const DDActionView& sheet) const { return sheet.superview() == window.get(); }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 568});
    // Content starts 64 points down, yet the shown sheet still covers the whole window.
    std::shared_ptr<kit::View> content = std::make_shared<kit::View>(kit::Rect{0, 64, 320, 504});
};

} // namespace

// The sheet is made in an inner scope, and only a weak pointer survives it, so only the window can
// be keeping it alive afterwards.
TEST_F(DDActionViewTest, ShowsOnALaterTurnAndSlidesThePanelUpOverADimmedWindow)
{
    std::weak_ptr<DDActionView> weak;
    {
        auto sheet = makeSheet();
        weak = sheet;
        EXPECT_EQ(sheet->bgView()->alpha(), 0);
        EXPECT_EQ(sheet->backgroundColor().alpha, 0);
        sheet->showInView(*content);
        EXPECT_FALSE(onScreen(*sheet)) << "never within the call";
    }
    kit::testing::runUntilIdle();
    auto sheet = weak.lock();
    ASSERT_TRUE(sheet) << "kept by its window";
    EXPECT_TRUE(onScreen(*sheet));
    EXPECT_EQ(window->subviews().back(), sheet) << "on top of everything";
    EXPECT_EQ(sheet->frame(), window->bounds());
    EXPECT_EQ(sheet->holderView()->frame(), (kit::Rect{0, 568 - panelHeight, 320, panelHeight}));
    // 568 - 182 = 386.
    EXPECT_EQ(sheet->holderView()->frame().origin.y, 386);
    EXPECT_EQ(sheet->bgView()->frame(), sheet->bounds());
    EXPECT_EQ(sheet->bgView()->alpha(), 1);
    EXPECT_EQ(sheet->bgView()->backgroundColor(), (kit::Color{0, 0, 0, 0.5}));
    EXPECT_EQ(sheet->subviews().back(), sheet->holderView()) << "the panel in front of the backdrop";
}

TEST_F(DDActionViewTest, HideSlidesThePanelOutAndLetsTheSheetGo)
{
    std::weak_ptr<DDActionView> weak;
    {
        auto sheet = makeSheet();
        weak = sheet;
        sheet->showInView(*content);
        kit::testing::runUntilIdle();
        // Letting the show animation finish first means hide starts from the shown state.
        kit::testing::advance(DDActionView::showDuration);
        sheet->hide();
        // hide sets the hidden frames and alpha at once, while the sheet itself stays on the
        // window until the slide's time has passed.
        EXPECT_EQ(sheet->holderView()->frame().origin.y, 568);
        EXPECT_EQ(sheet->bgView()->alpha(), 0);
        EXPECT_TRUE(onScreen(*sheet)) << "until the slide ends";
    }
    // Once hideDuration has passed, the window lets go, and with no other reference the sheet is
    // gone.
    kit::testing::advance(DDActionView::hideDuration);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(window->subviews().back(), content);
}

TEST_F(DDActionViewTest, ATouchOnTheBackdropClosesAtOnceAndOnThePanelNot)
{
    auto sheet = makeSheet();
    sheet->showInView(*content);
    kit::testing::runUntilIdle();
    kit::testing::advance(DDActionView::showDuration);

    // y = 500 is below 386, so the tap lands on the panel, which must not close the sheet.
    kit::testing::tap(*window, {160, 500}); // on the panel
    kit::testing::advance(1);
    ASSERT_TRUE(onScreen(*sheet));

    // y = 100 is on the backdrop. The sheet closes as the touch begins, before its Ended phase is
    // sent.
    auto finger = std::make_shared<kit::Touch>(kit::Point{160, 100}, kit::RunLoop::main().now());
    window->sendEvent({finger});
    EXPECT_EQ(sheet->holderView()->frame().origin.y, 568) << "sliding out before the finger lifts";
    finger->setPhase(kit::TouchPhase::Ended);
    window->sendEvent({finger});
    kit::testing::advance(DDActionView::hideDuration);
    EXPECT_FALSE(onScreen(*sheet));
}

// A view that is in no window gives the sheet nowhere to go, so it is never added.
TEST_F(DDActionViewTest, AViewInNoWindowShowsNothing)
{
    auto sheet = makeSheet();
    auto looseRef = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 568});
    sheet->showInView(*looseRef);
    kit::testing::runUntilIdle();
    EXPECT_EQ(sheet->superview(), nullptr);
}

// A hide sent before the deferred show has run does not cancel that show; the panel still ends at
// 386.
TEST_F(DDActionViewTest, AHideBeforeTheSheetIsOnScreenDoesNotStopIt)
{
    auto sheet = makeSheet();
    sheet->showInView(*content);
    sheet->hide();
    kit::testing::runUntilIdle();
    kit::testing::advance(1);
    EXPECT_TRUE(onScreen(*sheet));
    EXPECT_EQ(sheet->holderView()->frame().origin.y, 386);
}

// After being hidden, the same sheet shows in a 414x736 window with the panel at that width and at
// y = 736 - 182 = 554.
TEST_F(DDActionViewTest, ThePanelTakesTheWidthOfEachWindowItShowsIn)
{
    auto sheet = makeSheet();
    sheet->showInView(*content);
    kit::testing::runUntilIdle();
    sheet->hide();
    kit::testing::advance(1);

    auto wide = std::make_shared<kit::Window>(kit::Rect{0, 0, 414, 736});
    auto host = std::make_shared<kit::View>(kit::Rect{0, 0, 414, 736});
    wide->addSubview(host);
    wide->makeKeyAndVisible();
    sheet->showInView(*host);
    kit::testing::runUntilIdle();
    EXPECT_EQ(sheet->superview(), wide.get());
    EXPECT_EQ(sheet->holderView()->frame(), (kit::Rect{0, 736 - panelHeight, 414, panelHeight}));
}
