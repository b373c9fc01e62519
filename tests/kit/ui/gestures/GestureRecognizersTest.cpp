/*
 * Drives the concrete recognisers (tap, long press, pan, screen-edge pan, pinch) with touches sent
 * through a window. The run loop is advanced by hand to cross time limits. The fixture puts a 200
 * by 200 target view in the window. Its add helper attaches a recogniser to the target, or to the
 * view given, and gives it an action that logs "name:state". The tests check the expected log
 * against touch counts, movement, timing, failure requirements, delegate vetoes and view
 * transforms.
 */
#include "kit/ui/controls/Button.h"
#include "kit/ui/gestures/LongPressGestureRecognizer.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/gestures/PinchGestureRecognizer.h"
#include "kit/ui/gestures/ScreenEdgePanGestureRecognizer.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

struct Recognisers : ::testing::Test, WindowFixture {
    std::shared_ptr<View> target = std::make_shared<View>(Rect{0, 0, 200, 200});
    std::vector<std::string> log;

    Recognisers() { window->addSubview(target); }

    template <class R> std::shared_ptr<R> add(const std::string& name, View* on = nullptr)
    {
        auto r = std::make_shared<R>([this, name](GestureRecognizer& g) {
            // The state is turned into text by indexing this table with int(g.state()), so its
            // order has to match GestureState's order.
            static const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log.push_back(name + ":" + states[int(g.state())]);
        });
        (on ? on : target.get())->addGestureRecognizer(r);
        return r;
    }
};

} // namespace

TEST_F(Recognisers, TapsCountTapsAndFingers)
{
    struct Case {
        int taps, touches;
        int tapsMade, fingersPerTap;
        double movement;
        bool recognised;
    };
    // Each case gives the taps and fingers required, then the taps and fingers made and how far
    // the fingers move. Moving 9 points keeps a tap and 11 points loses it, so the limit lies
    // between the two.
    const Case cases[] = {
        {1, 1, 1, 1, 0, true}, {1, 1, 1, 1, 9, true}, {1, 1, 1, 1, 11, false}, // wandered
        {2, 1, 2, 1, 0, true}, {2, 1, 1, 1, 0, false}, // the second tap never came
        {1, 2, 1, 2, 0, true}, {1, 2, 1, 1, 0, false}, // one finger short
        {1, 1, 1, 2, 0, false}, // one finger too many
    };
    for (const Case& c : cases) {
        log.clear();
        auto tap = add<TapGestureRecognizer>("tap");
        tap->setNumberOfTapsRequired(c.taps);
        tap->setNumberOfTouchesRequired(c.touches);
        for (int t = 0; t < c.tapsMade; ++t) {
            Touches fingers;
            for (int f = 0; f < c.fingersPerTap; ++f)
                fingers.push_back(std::make_shared<Touch>(Point{50.0 + 20 * f, 50}, RunLoop::main().now(), t + 1));
            window->sendEvent(fingers);
            if (c.movement > 0) {
                for (auto& f : fingers) {
                    f->moveTo({f->location(nullptr).x + c.movement, 50}, RunLoop::main().now());
                    f->setPhase(TouchPhase::Moved);
                }
                window->sendEvent(fingers);
            }
            for (auto& f : fingers)
                f->setPhase(TouchPhase::Ended);
            window->sendEvent(fingers);
            // Taps are 0.1 s apart, well within the wait for a following tap.
            RunLoop::main().advance(0.1);
        }
        // A full second passes so any pending failure timer has run before the log is checked.
        RunLoop::main().advance(1);
        EXPECT_EQ(log, c.recognised ? std::vector<std::string>{"tap:ended"} : std::vector<std::string>{})
            << c.taps << " taps of " << c.touches << ", made " << c.tapsMade << " of " << c.fingersPerTap;
        // Removed so that each case sees only its own recogniser.
        target->removeGestureRecognizer(*tap);
    }
}

TEST_F(Recognisers, DoubleTapAndTheSingleTapWaitingForItsFailure)
{
    auto single = add<TapGestureRecognizer>("single");
    auto twice = add<TapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(twice);

    tap(*window, {50, 50});
    // Nothing at 0.3 s but the single tap at 0.4 s, so the double tap's wait for a second tap ends
    // somewhere between the two.
    RunLoop::main().advance(0.3);
    EXPECT_TRUE(log.empty());
    RunLoop::main().advance(0.1); // the double tap's wait is over
    EXPECT_EQ(log, (std::vector<std::string>{"single:ended"}));

    log.clear();
    tap(*window, {50, 50});
    RunLoop::main().advance(0.2);
    // The second tap carries tap count 2 and lands 5 and 2 points from the first.
    tap(*window, {55, 52}, 2);
    RunLoop::main().advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double:ended"}));

    // A second tap too far from the first is no double tap: the first counts as a single one.
    log.clear();
    tap(*window, {20, 20});
    RunLoop::main().advance(0.1);
    tap(*window, {150, 150}, 2);
    RunLoop::main().advance(1);
    EXPECT_EQ(log.front(), "single:ended");
    EXPECT_EQ(std::count(log.begin(), log.end(), "double:ended"), 0);
}

TEST_F(Recognisers, ASingleTapLeavesAButtonItsOwnTap)
{
    auto tap = add<TapGestureRecognizer>("row");
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect{10, 10, 50, 30});
    int pressed = 0;
    button->addTarget([&](Control&) { ++pressed; }, ControlEvents::TouchUpInside);
    target->addSubview(button);
    // Qualified because the local variable named tap hides the helper.
    kit::tap(*window, {20, 20});
    // The button's own touch-up fires and the row's recogniser logs nothing.
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());
    // Switched off, the button takes no touches and the row gets the tap.
    button->setEnabled(false);
    kit::tap(*window, {20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"row:ended"}));
}

TEST_F(Recognisers, LongPressBeginsAfterItsDurationOnTheClock)
{
    auto press = add<LongPressGestureRecognizer>("press");
    {
        Finger finger(*window, {50, 50});
        // 0.49 s is short of the default press duration, so lifting here recognises nothing.
        RunLoop::main().advance(0.49);
        finger.up(); // too early
    }
    EXPECT_TRUE(log.empty());
    {
        Finger finger(*window, {50, 50});
        RunLoop::main().advance(0.2);
        // A 15-point move before the press has begun makes it fail, even though the finger is held
        // for another second.
        finger.moveTo({65, 50}); // wandered before it began
        RunLoop::main().advance(1);
        finger.up();
    }
    EXPECT_TRUE(log.empty());

    press->setMinimumPressDuration(0.8);
    Finger finger(*window, {50, 50});
    RunLoop::main().advance(0.79);
    EXPECT_TRUE(log.empty());
    // Exactly 0.8 s after touch-down the press begins, with no finger event needed.
    RunLoop::main().advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"press:began"}));
    finger.moveTo({120, 50}); // once begun, the finger may move
    finger.up();
    // Once begun, a move reports changed and lifting reports ended.
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:changed", "press:ended"}));
}

TEST_F(Recognisers, PanReportsTranslationAndVelocity)
{
    auto pan = add<PanGestureRecognizer>("pan");
    std::vector<Point> translations;
    pan->addTarget([&](GestureRecognizer&) { translations.push_back(pan->translationInView(target.get())); });

    Finger finger(*window, {50, 50});
    // A 5-point move does not begin the pan. The move to 65 does, with translation {15, 0}.
    finger.moveTo({55, 50}); // within the hysteresis
    EXPECT_TRUE(log.empty());
    RunLoop::main().advance(0.1);
    finger.moveTo({65, 50});
    RunLoop::main().advance(0.1);
    finger.moveTo({85, 40});
    // Velocity comes from the last move, (65,50) to (85,40) in 0.1 s: 20 / 0.1 = 200 and -10 / 0.1
    // = -100.
    EXPECT_NEAR(pan->velocityInView(nullptr).x, 200, 1e-3);
    EXPECT_NEAR(pan->velocityInView(nullptr).y, -100, 1e-3);
    // Resetting to zero measures later translation from (85,40), so the move to 95 reads {10, 0},
    // and the ended action repeats it.
    pan->setTranslation({0, 0}, target.get());
    RunLoop::main().advance(0.1);
    finger.moveTo({95, 40});
    finger.up();
    EXPECT_EQ(log, (std::vector<std::string>{"pan:began", "pan:changed", "pan:changed", "pan:ended"}));
    EXPECT_EQ(translations, (std::vector<Point>{{15, 0}, {35, -10}, {10, 0}, {10, 0}}));

    // A scaled view measures the same finger in its own points.
    target->setTransform(Transform::scale(2, 2));
    log.clear();
    swipe(*window, {100, 100}, {140, 100});
    EXPECT_EQ(translations.back(), (Point{20, 0}));
}

TEST_F(Recognisers, ScreenEdgePanStartsOnlyAtItsEdge)
{
    // Attached to the window itself, not the target.
    auto edge = add<ScreenEdgePanGestureRecognizer>("edge", window.get());
    edge->setEdges(RectEdge::Left);
    swipe(*window, {150, 100}, {250, 100}); // the middle of the screen
    // Starting at the left edge is not enough when the finger runs along the edge rather than away
    // from it.
    swipe(*window, {5, 100}, {5, 200}); // at the edge but along it
    EXPECT_TRUE(log.empty());
    swipe(*window, {5, 100}, {105, 110});
    EXPECT_EQ(log.front(), "edge:began");
    EXPECT_EQ(log.back(), "edge:ended");
    log.clear();
    edge->setEdges(RectEdge::Right);
    // Starts at x 315 and moves left, away from the right side.
    swipe(*window, {315, 100}, {215, 100});
    EXPECT_EQ(log.front(), "edge:began");
}

TEST_F(Recognisers, PinchScalesWithTheFingersSpread)
{
    auto pinch = add<PinchGestureRecognizer>("pinch");
    auto a = std::make_shared<Touch>(Point{50, 100}, RunLoop::main().now());
    auto b = std::make_shared<Touch>(Point{150, 100}, RunLoop::main().now());
    window->sendEvent({a, b});
    auto move = [&](double ax, double bx) {
        a->moveTo({ax, 100}, RunLoop::main().now());
        b->moveTo({bx, 100}, RunLoop::main().now());
        a->setPhase(TouchPhase::Moved);
        b->setPhase(TouchPhase::Moved);
        window->sendEvent({a, b});
    };
    // The spread stays 100 points, so the pinch has not begun.
    move(51, 151); // the same spread
    EXPECT_TRUE(log.empty());
    move(25, 175);
    // Scale is the current spread over the starting one: 150 / 100 = 1.5, then 200 / 100 = 2.
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
    move(0, 200);
    EXPECT_DOUBLE_EQ(pinch->scale(), 2);
    // The location is the midpoint of the two fingers, (0,100) and (200,100).
    EXPECT_EQ(pinch->locationInView(target.get()), (Point{100, 100}));
    a->setPhase(TouchPhase::Ended);
    b->setPhase(TouchPhase::Ended);
    window->sendEvent({a, b});
    EXPECT_EQ(log, (std::vector<std::string>{"pinch:began", "pinch:changed", "pinch:ended"}));
}

TEST_F(Recognisers, DelegateFiltersTouchesAndBeginnings)
{
    struct Filter : GestureRecognizerDelegate {
        bool refuseTouches = false, refuseBegin = false;
        bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return !refuseTouches; }
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return !refuseBegin; }
    };
    auto filter = std::make_shared<Filter>();
    auto tap = add<TapGestureRecognizer>("tap");
    tap->setDelegate(filter);
    filter->refuseTouches = true;
    // Refused touches never reach the recogniser, so the tap cannot complete.
    kit::tap(*window, {50, 50});
    filter->refuseTouches = false;
    filter->refuseBegin = true;
    // The recogniser now sees the touches but is refused at its beginning, so again nothing is
    // logged.
    kit::tap(*window, {50, 50});
    EXPECT_TRUE(log.empty());
    filter->refuseBegin = false;
    kit::tap(*window, {50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"tap:ended"}));
}
