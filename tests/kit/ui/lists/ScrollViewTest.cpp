/*
 * Drives a scroll view with simulated fingers, code calls and run-loop time, then checks its
 * offset, its content range, its zoom and what its delegate heard. The Scrolling fixture puts a
 * 320 by 400 scroll view with 1000 points of content into the WindowFixture window and makes a Log
 * its delegate. Each test moves touches with swipe, tap or Finger. Where the view springs or
 * animates, the test advances the main run loop by animationDuration or a second before it checks
 * the closing event.
 */
#include "kit/ui/lists/ScrollView.h"

#include "kit/ui/controls/Button.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

// Writes down what the scroll view reports and offers a view to zoom.
struct Log : ScrollViewDelegate {
    // Event names in the order they were reported, so a test can compare the whole sequence; tests
    // clear it between phases.
    std::vector<std::string> events;
    std::vector<Point> offsets;
    // Stays null until a test sets it, and while it is null setZoomScale leaves the scale at 1.
    View* zoomed = nullptr;
    void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset()); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("begin dragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        events.push_back(decelerate ? "end dragging, decelerating" : "end dragging");
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("end decelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("end animation"); }
    View* viewForZoomingInScrollView(ScrollView&) override { return zoomed; }
    void scrollViewDidZoom(ScrollView&) override { events.push_back("zoom"); }
    void scrollViewDidEndZooming(ScrollView&, View*, double) override { events.push_back("end zooming"); }
    void scrollViewDidScrollToTop(ScrollView&) override { events.push_back("top"); }
};

struct Scrolling : ::testing::Test, WindowFixture {
    // With 1000 points of content in a 400-point view, the largest offset without insets is 600,
    // as the bouncing test shows.
    std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
    std::shared_ptr<Log> log = std::make_shared<Log>();

    Scrolling()
    {
        // The delegate is set before anything scrolls, so the Log hears the very first drag.
        scroll->setDelegate(log);
        scroll->setContentSize({320, 1000});
        window->addSubview(scroll);
    }
};

} // namespace

TEST_F(Scrolling, DraggingMovesTheContentWithTheFinger)
{
    auto row = std::make_shared<View>(Rect{0, 300, 320, 44});
    scroll->addSubview(row);
    // The finger rises 200 points and the content follows it exactly: 300 - 100 gives an offset of
    // 200, with no deceleration afterwards.
    swipe(*window, {100, 300}, {100, 100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
    EXPECT_EQ(scroll->bounds().origin, (Point{0, 200}));
    // The row sits at 300 in the content, and 300 - 200 places it at 100 in the window.
    EXPECT_EQ(row->convertPoint({0, 0}, nullptr), (Point{0, 100}));
    EXPECT_EQ(log->offsets.back(), (Point{0, 200}));
    EXPECT_EQ(log->events, (std::vector<std::string>{"begin dragging", "end dragging"}));
    // Sideways there is nothing to scroll: the drag does not even begin.
    log->events.clear();
    // This move is 150 points sideways and only 10 down, and the content is no wider than the
    // view, so no drag is recognised and nothing is reported.
    swipe(*window, {200, 200}, {50, 210});
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 200}));
}

TEST_F(Scrolling, PastTheEdgesOnlyWhenBouncingAndThenBack)
{
    Finger finger(*window, {100, 100});
    // Pulling 80 points down at the top takes the offset past its minimum to -80, because bouncing
    // is on unless it is switched off.
    finger.slideTo({100, 180});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -80}));
    EXPECT_TRUE(scroll->isDragging());
    // On release the offset is back at 0 straight away, yet the view still counts as decelerating
    // until animationDuration has passed.
    finger.up();
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})); // sprung back at once...
    EXPECT_TRUE(scroll->isDecelerating());
    EXPECT_EQ(log->events.back(), "end dragging, decelerating");
    RunLoop::main().advance(ScrollView::animationDuration); // ...and reported when the spring is over
    EXPECT_EQ(log->events.back(), "end decelerating");
    EXPECT_FALSE(scroll->isDecelerating());

    scroll->setBounces(false);
    // With bouncing off, a pull down at the top stays at 0. Two 340-point pushes would reach 680,
    // but they stop at the end, 1000 - 400 = 600.
    swipe(*window, {100, 100}, {100, 300});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    swipe(*window, {100, 350}, {100, 10});
    swipe(*window, {100, 350}, {100, 10});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 600}));
}

TEST_F(Scrolling, InsetsWidenTheRangeAndAShortListBouncesOnlyWhenAsked)
{
    // Insets widen the range at both ends: the minimum is -60, and the maximum is 1000 - 400 + 60
    // = 660.
    scroll->setContentInset({60, 0, 60, 0});
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -60}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 660}));
    // An offset set in code is not held to the range, so 900 stays as given.
    scroll->setContentOffset({0, 900});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 900})); // code may put it anywhere
    scroll->setContentOffset({0, 0});

    scroll->setContentInset({});
    // 100 points of content fit inside 400, so a drag moves nothing until alwaysBounceVertical is
    // on; after that the finger's 100 points show up as -100.
    scroll->setContentSize({320, 100});
    EXPECT_FALSE(scroll->canScrollVertically());
    swipe(*window, {100, 100}, {100, 200});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    scroll->setAlwaysBounceVertical(true);
    Finger finger(*window, {100, 100});
    finger.slideTo({100, 200});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -100}));
    finger.up();
}

TEST_F(Scrolling, ContentThatShrinksFromUnderTheOffsetBringsItBackUnlessAFingerMovesIt)
{
    scroll->setContentOffset({0, 600});
    // Shrinking the content to 500 brings the maximum down to 100, so the offset of 600 is pulled
    // back to it. At 100 the maximum is below 0 and the offset stops at 0.
    scroll->setContentSize({320, 500});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100})) << "the new end";
    scroll->setContentSize({320, 100});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
    scroll->setContentSize({320, 1000});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0})) << "more content leaves it";

    Finger finger(*window, {100, 350});
    finger.slideTo({100, 50});
    ASSERT_EQ(scroll->contentOffset(), (Point{0, 300}));
    // While a finger holds the content, shrinking it leaves the offset at 300. Only after the
    // finger lifts, and a second passes, does it return to the new end, 500 - 400 = 100.
    scroll->setContentSize({320, 500});
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300})) << "under the finger";
    finger.up();
    RunLoop::main().advance(1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100})) << "back at the end once let go";
}

TEST_F(Scrolling, PagingSettlesOnWholePages)
{
    scroll->setFrame({0, 0, 320, 400});
    // Four pages of 320, so the last page starts at 960, which is also the largest offset.
    scroll->setContentSize({320 * 4, 400});
    scroll->setPagingEnabled(true);
    struct Case {
        double startPage;
        double fingerTravel; // to the left is positive
        double stepSeconds; // slow steps release gently, quick ones flick
        double endPage;
    };
    const Case cases[] = {
        {0, 100, 0.2, 0}, // under half a page, slowly: back
        {0, 170, 0.2, 1}, // over half a page
        {0, 60, 0.01, 1}, // a flick goes on
        {2, -60, 0.01, 1}, // and back
        {3, 200, 0.01, 3}, // no page after the last
    };
    for (const Case& c : cases) {
        scroll->setContentOffset({c.startPage * 320, 0});
        // Four steps of stepSeconds each. For example, 170 points is more than half of 320 and
        // reaches page 1 even when slow, while 60 points done quickly counts as a flick.
        swipe(*window, {200, 200}, {200 - c.fingerTravel, 200}, 4, c.stepSeconds);
        EXPECT_EQ(scroll->contentOffset(), (Point{c.endPage * 320, 0})) << c.startPage << " by " << c.fingerTravel;
        // Letting a second pass lets the page settle before the next case starts its own offset.
        RunLoop::main().advance(1);
    }
}

TEST_F(Scrolling, ObserversHearEveryOffsetAndSize)
{
    std::vector<Point> offsets;
    std::vector<Size> sizes;
    // Each observer is called once at registration with the current value, which is why {0, 0} and
    // {320, 1000} head the lists.
    auto offsetToken = scroll->observeContentOffset([&](const Point& p) { offsets.push_back(p); });
    auto sizeToken = scroll->observeContentSize([&](const Size& s) { sizes.push_back(s); });
    scroll->setContentOffset({0, 50});
    scroll->setContentOffset({0, 50}); // no change, no news
    // Even when animated, the observer hears 120 at once. The delegate's end-of-animation event
    // waits for animationDuration.
    scroll->setContentOffset({0, 120}, true);
    scroll->setContentSize({320, 1200});
    EXPECT_EQ(offsets, (std::vector<Point>{{0, 0}, {0, 50}, {0, 120}}));
    EXPECT_EQ(sizes, (std::vector<Size>{{320, 1000}, {320, 1200}}));
    EXPECT_TRUE(log->events.empty());
    RunLoop::main().advance(ScrollView::animationDuration);
    EXPECT_EQ(log->events, (std::vector<std::string>{"end animation"}));

    // Once its token is cancelled the offset observer hears nothing more, so the list keeps its 3
    // entries.
    offsetToken.cancel();
    scroll->setContentOffset({0, 0});
    EXPECT_EQ(offsets.size(), 3u);
}

TEST_F(Scrolling, ScrollsToTopWhenAllowed)
{
    scroll->setContentInset({60, 0, 0, 0});
    scroll->setContentOffset({0, 500});
    // The top is the inset edge, -60, not 0. The view moves there at once, but "top" is reported
    // only after time passes.
    EXPECT_TRUE(scroll->scrollToTop());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -60}));
    RunLoop::main().advance(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"top"}));
    // With scrollsToTop off, the call returns false and the offset stays where it was.
    scroll->setScrollsToTop(false);
    scroll->setContentOffset({0, 500});
    EXPECT_FALSE(scroll->scrollToTop());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 500}));
}

TEST_F(Scrolling, ZoomScalesTheDelegatesViewWithinItsLimits)
{
    auto picture = std::make_shared<View>(Rect{0, 0, 320, 400});
    scroll->addSubview(picture);
    scroll->setContentSize({320, 400});
    scroll->setZoomScale(2); // no view to zoom yet
    EXPECT_EQ(scroll->zoomScale(), 1);

    log->zoomed = picture.get();
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);
    // At scale 2 the picture and the content both become 640 by 800. The offset grows by half of
    // each added size, (640 - 320) / 2 and (800 - 400) / 2, so the centre stays centred.
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 640, 800}));
    EXPECT_EQ(scroll->contentSize(), (Size{640, 800}));
    EXPECT_EQ(scroll->contentOffset(), (Point{160, 200})); // the middle stays in the middle
    // Scales beyond the limits are clamped, so 10 becomes the maximum, 3.
    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 3);

    // A rectangle fills the view as far as its wider side and the limits allow, its centre in the middle.
    scroll->setZoomScale(1);
    log->events.clear();
    // A 100 by 100 rectangle would need min(320/100, 400/100) = 3.2, which is capped at 3. Its
    // centre (100, 100) is then at (300, 300), and subtracting half the view gives an offset of
    // (140, 100).
    scroll->zoomToRect({50, 50, 100, 100}, true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(scroll->contentOffset(), (Point{300 - 160, 300 - 200}));
    EXPECT_EQ(log->events, (std::vector<std::string>{"zoom"}));
    RunLoop::main().advance(ScrollView::animationDuration);
    EXPECT_EQ(log->events.back(), "end zooming");

    // A pinch spreading two fingers to twice their distance doubles the scale it started at.
    scroll->setZoomScale(1);
    auto a = std::make_shared<Touch>(Point{110, 200}, RunLoop::main().now());
    auto b = std::make_shared<Touch>(Point{210, 200}, RunLoop::main().now());
    // Two touches 100 points apart start the pinch. Moving them to 200 apart, with their phase set
    // to Moved, doubles the starting scale of 1.
    window->sendEvent({a, b});
    a->moveTo({60, 200}, RunLoop::main().now());
    b->moveTo({260, 200}, RunLoop::main().now());
    a->setPhase(TouchPhase::Moved);
    b->setPhase(TouchPhase::Moved);
    window->sendEvent({a, b});
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_TRUE(scroll->isZooming());
    // Both touches must end before zooming stops and "end zooming" is reported.
    a->setPhase(TouchPhase::Ended);
    b->setPhase(TouchPhase::Ended);
    window->sendEvent({a, b});
    EXPECT_FALSE(scroll->isZooming());
    EXPECT_EQ(log->events.back(), "end zooming");
}

TEST_F(Scrolling, ADragThatStartsOnAButtonScrollsAndCancelsTheButton)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{0, 100, 320, 44});
    int pressed = 0, cancelled = 0;
    button->addTarget([&](Control&) { ++pressed; }, ControlEvents::TouchUpInside);
    button->addTarget([&](Control&) { ++cancelled; }, ControlEvents::TouchCancel);
    scroll->addSubview(button);
    // The swipe starts at y 120, inside the button's 100 to 144, and moves up 100. The scroll view
    // takes the touch, so the button gets TouchCancel and no TouchUpInside.
    swipe(*window, {100, 120}, {100, 20});
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    // After the 100-point scroll the button covers 0 to 44 in the window, so a tap at 30 hits it.
    tap(*window, {100, 30}); // the button is now 100 points higher
    EXPECT_EQ(pressed, 1);
}
