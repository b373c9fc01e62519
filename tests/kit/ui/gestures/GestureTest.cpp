/*
 * Tests the base gesture machinery and touch dispatch using two small recognisers. Tap is
 * discrete: it counts lifts and fails through a run-loop timer if the next tap is late. Drag is
 * continuous. The fixture puts a Recording view, which logs the touch callbacks it receives, into
 * a key window and switches the main run loop to a manual clock. Its down, move and up helpers
 * build Touch objects and send them to the window one event at a time. The tests check hit-testing
 * and the responder chain, touch cancellation, failure requirements and their removal, delegate
 * rules on simultaneity and refusal, and centroid locations.
 */
#include "kit/ui/gestures/GestureRecognizer.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace kit;

namespace {

// A tap of a number of taps, as a finger-driven test needs one: recognised when the last tap
// lifts; fails when the finger wanders or the next tap is late.
class Tap : public GestureRecognizer {
public:
    // taps_ is how many lifts make the gesture; count_ counts the lifts seen so far in the current
    // sequence.
    Tap(int taps, Action action) : GestureRecognizer(std::move(action)), taps_(taps) {}
    void touchesBegan(const Touches& t) override
    {
        // A new finger cancels the failure timer left by the previous lift, so a tap that arrives
        // in time keeps the sequence alive.
        RunLoop::main().cancel(timer_);
        start_ = t.front()->location(nullptr);
    }
    void touchesMoved(const Touches& t) override
    {
        Point p = t.front()->location(nullptr);
        // Moving more than 10 points from where the finger went down fails the tap.
        if (std::hypot(p.x - start_.x, p.y - start_.y) > 10)
            setState(GestureState::Failed);
    }
    void touchesEnded(const Touches&) override
    {
        // On the last required lift the tap is recognised. Before that, a 0.3 s timer fails it
        // unless another touch-down cancels the timer first.
        if (++count_ == taps_)
            return setState(GestureState::Recognized);
        // The timer checks through a weak pointer that the recogniser still exists before setting
        // its state.
        std::weak_ptr<GestureRecognizer> weak = weak_from_this();
        timer_ = RunLoop::main().schedule(0.3, [weak, this] {
            if (weak.lock())
                setState(GestureState::Failed);
        });
    }
    // Clears the tap count and any pending timer, so the next sequence starts from zero.
    void reset() override
    {
        count_ = 0;
        RunLoop::main().cancel(timer_);
    }

private:
    int taps_;
    int count_ = 0;
    Point start_;
    RunLoop::TimerId timer_ = 0;
};

// A continuous gesture: begins on the first move, changes on each further move.
class Drag : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    void touchesMoved(const Touches&) override
    {
        // The first move begins the drag; every later move is a change.
        setState(state() == GestureState::Possible ? GestureState::Began : GestureState::Changed);
    }
    void touchesEnded(const Touches&) override
    {
        // Lifting without having moved fails the drag; lifting after moving ends it.
        setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
    }
};

// Writes down the touches that reach it.
struct Recording : View {
    using View::View;
    void touchesBegan(const Touches&) override { log.push_back("began"); }
    void touchesMoved(const Touches&) override { log.push_back("moved"); }
    void touchesEnded(const Touches&) override { log.push_back("ended"); }
    void touchesCancelled(const Touches&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

std::string stateName(GestureState s)
{
    switch (s) {
    case GestureState::Possible:
        return "possible";
    case GestureState::Began:
        return "began";
    case GestureState::Changed:
        return "changed";
    case GestureState::Ended:
        return "ended";
    case GestureState::Cancelled:
        return "cancelled";
    case GestureState::Failed:
        return "failed";
    }
    return "?";
}

struct Gestures : ::testing::Test {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 200, 200});
    std::shared_ptr<Recording> target = std::make_shared<Recording>(Rect{0, 0, 100, 100});
    std::vector<std::string> actions;

    // A manual clock means timers fire only when a test advances the main run loop.
    Gestures()
    {
        RunLoop::main().useManualClock(1'000'000);
        window->addSubview(target);
        window->makeKeyAndVisible();
    }

    GestureRecognizer::Action note(std::string name)
    {
        // Each action appends "name:state", the state read at the moment the action runs.
        return [this, name](GestureRecognizer& g) { actions.push_back(name + ":" + stateName(g.state())); };
    }

    // A single tap and a double tap on the target, the single one waiting for the double one to fail.
    std::pair<std::shared_ptr<Tap>, std::shared_ptr<Tap>> singleWaitingForDouble()
    {
        auto single = std::make_shared<Tap>(1, note("single"));
        auto twice = std::make_shared<Tap>(2, note("double"));
        // The single tap cannot be recognised until the double tap has failed.
        single->requireGestureRecognizerToFail(twice);
        target->addGestureRecognizer(single);
        target->addGestureRecognizer(twice);
        return {single, twice};
    }

    // taps is the touch's tap count; each helper sends exactly one touch in one event.
    std::shared_ptr<Touch> down(Point p, int taps = 1)
    {
        auto touch = std::make_shared<Touch>(p, RunLoop::main().now(), taps);
        window->sendEvent({touch});
        return touch;
    }
    void move(const std::shared_ptr<Touch>& touch, Point p)
    {
        touch->moveTo(p, RunLoop::main().now());
        touch->setPhase(TouchPhase::Moved);
        window->sendEvent({touch});
    }
    void up(const std::shared_ptr<Touch>& touch)
    {
        touch->setPhase(TouchPhase::Ended);
        window->sendEvent({touch});
    }
    // A tap is a touch-down followed straight away by a lift, with no move and no time passing.
    void tap(Point p, int taps = 1) { up(down(p, taps)); }
};

} // namespace

TEST_F(Gestures, TouchesGoToTheHitViewAndUpTheChain)
{
    // plain overrides no touch methods, so its touches pass up to the target's Recording handlers.
    auto plain = std::make_shared<View>(Rect{10, 10, 20, 20}); // handles nothing itself
    target->addSubview(plain);
    auto touch = down({15, 15});
    EXPECT_EQ(touch->view(), plain);
    // (15,15) in the window minus plain's origin (10,10) inside the target at (0,0) gives (5,5).
    EXPECT_EQ(touch->location(plain.get()), (Point{5, 5}));
    move(touch, {18, 15});
    EXPECT_EQ(touch->previousLocation(plain.get()), (Point{5, 5}));
    up(touch);
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "moved", "ended"}));

    // Outside every view but the window: nothing reaches the target.
    tap({150, 150});
    EXPECT_EQ(target->log.size(), 3u);
}

TEST_F(Gestures, RecogniserCancelsTheViewsTouchesUnlessToldNot)
{
    auto drag = std::make_shared<Drag>(note("drag"));
    target->addGestureRecognizer(drag);
    auto touch = down({10, 10});
    move(touch, {30, 10});
    move(touch, {50, 10});
    up(touch);
    EXPECT_EQ(actions, (std::vector<std::string>{"drag:began", "drag:changed", "drag:ended"}));
    // The target gets began, then cancelled once the drag begins; its moves and the lift never
    // reach it.
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "cancelled"}));
    // After ending, the recogniser is back to possible and ready for the next gesture.
    EXPECT_EQ(drag->state(), GestureState::Possible); // ready for the next gesture

    target->log.clear();
    // With cancelling off, the view receives the whole sequence even though the drag is
    // recognised.
    drag->setCancelsTouchesInView(false);
    touch = down({10, 10});
    move(touch, {30, 10});
    up(touch);
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "moved", "ended"}));
}

TEST_F(Gestures, SingleTapWaitsForTheDoubleTapToFail)
{
    auto [single, twice] = singleWaitingForDouble();

    tap({10, 10});
    EXPECT_TRUE(actions.empty());
    RunLoop::main().advance(0.2);
    EXPECT_TRUE(actions.empty());
    // The single tap fires only after the double tap's 0.3 s timer has failed it, somewhere
    // between 0.2 and 0.4 s.
    RunLoop::main().advance(0.2); // the double tap gave up: the single one goes now
    EXPECT_EQ(actions, (std::vector<std::string>{"single:ended"}));

    actions.clear();
    // The second tap comes 0.1 s later, inside the 0.3 s window, so only the double tap is
    // reported.
    tap({10, 10}, 1);
    RunLoop::main().advance(0.1);
    tap({12, 10}, 2);
    RunLoop::main().advance(1);
    EXPECT_EQ(actions, (std::vector<std::string>{"double:ended"}));
}

TEST_F(Gestures, TakingARecogniserOffReleasesThoseWaitingOnIt)
{
    auto [single, twice] = singleWaitingForDouble();
    tap({10, 10});
    EXPECT_TRUE(actions.empty());
    // Removing the double tap lets the waiting single tap finish at once, with no time passing.
    target->removeGestureRecognizer(*twice);
    EXPECT_EQ(actions, (std::vector<std::string>{"single:ended"}));
    EXPECT_EQ(twice->view(), nullptr);
    EXPECT_EQ(twice->state(), GestureState::Possible);
    // twice stays alive through the binding, so this checks that a removed recogniser reports
    // nothing after the clock passes its 0.3 s timer.
    RunLoop::main().advance(1); // its pending timer does nothing to a recogniser that left
    EXPECT_EQ(actions.size(), 1u);
}

TEST_F(Gestures, OneGestureWinsUnlessTheDelegateLetsThemRunTogether)
{
    struct Together : GestureRecognizerDelegate {
        bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
        {
            return true;
        }
    };
    auto inner = std::make_shared<Drag>(note("inner"));
    auto outer = std::make_shared<Drag>(note("outer"));
    auto child = std::make_shared<View>(Rect{0, 0, 50, 50});
    target->addSubview(child);
    child->addGestureRecognizer(inner);
    target->addGestureRecognizer(outer);

    auto touch = down({10, 10});
    move(touch, {30, 10});
    up(touch);
    // Without a delegate only one drag wins: the inner one, on the deeper view; the outer one
    // never reports.
    EXPECT_EQ(actions, (std::vector<std::string>{"inner:began", "inner:ended"}));

    actions.clear();
    auto delegate = std::make_shared<Together>();
    outer->setDelegate(delegate);
    touch = down({10, 10});
    move(touch, {30, 10});
    up(touch);
    // When the outer delegate allows simultaneous recognition, both drags report and their actions
    // interleave.
    EXPECT_EQ(actions, (std::vector<std::string>{"inner:began", "outer:began", "inner:ended", "outer:ended"}));
}

// An outer drag whose delegate makes the others wait for its failure takes the gesture from the inner one.
TEST_F(Gestures, DelegateCanMakeOthersWaitForItsFailure)
{
    struct First : GestureRecognizerDelegate {
        bool gestureRecognizerShouldBeRequiredToFailBy(GestureRecognizer&, GestureRecognizer&) override { return true; }
    };
    struct Case {
        bool outerFirst;
        std::vector<std::string> actions;
    };
    // Without the delegate the inner drag wins. With the outer drag's delegate saying it must fail
    // before others, the inner drag waits and the outer one takes the gesture.
    for (const Case& c : {Case{false, {"inner:began", "inner:ended"}}, Case{true, {"outer:began", "outer:ended"}}}) {
        SCOPED_TRACE(c.outerFirst);
        actions.clear();
        auto inner = std::make_shared<Drag>(note("inner"));
        auto outer = std::make_shared<Drag>(note("outer"));
        auto child = std::make_shared<View>(Rect{0, 0, 50, 50});
        target->addSubview(child);
        child->addGestureRecognizer(inner);
        target->addGestureRecognizer(outer);
        auto delegate = std::make_shared<First>();
        if (c.outerFirst)
            outer->setDelegate(delegate);
        auto touch = down({10, 10});
        move(touch, {30, 10});
        up(touch);
        EXPECT_EQ(actions, c.actions);
        // Both recognisers come off the target and the child leaves, so the next case starts
        // clean.
        target->removeGestureRecognizer(*outer);
        child->removeFromSuperview();
    }
}

TEST_F(Gestures, DelegateFiltersAndRefusals)
{
    struct Picky : GestureRecognizerDelegate {
        bool receive = true, begin = true;
        bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receive; }
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
    };
    auto delegate = std::make_shared<Picky>();
    auto single = std::make_shared<Tap>(1, note("tap"));
    single->setDelegate(delegate);
    target->addGestureRecognizer(single);

    delegate->receive = false;
    tap({10, 10});
    delegate->receive = true;
    delegate->begin = false;
    tap({10, 10});
    EXPECT_TRUE(actions.empty());
    // Both taps reached the view as began and ended with no cancel, because no gesture was
    // recognised.
    EXPECT_EQ(target->log, (std::vector<std::string>{"began", "ended", "began", "ended"}));

    delegate->begin = true;
    // A disabled recogniser logs nothing even though the delegate would now allow it.
    single->setEnabled(false);
    tap({10, 10});
    EXPECT_TRUE(actions.empty());
    single->setEnabled(true);
    tap({10, 10});
    EXPECT_EQ(actions, (std::vector<std::string>{"tap:ended"}));
}

TEST_F(Gestures, HiddenOrCoveredViewsRecognisersGetNothing)
{
    auto single = std::make_shared<Tap>(1, note("tap"));
    target->addGestureRecognizer(single);
    auto cover = std::make_shared<View>(Rect{0, 0, 100, 50});
    window->addSubview(cover);
    // The cover spans y 0 to 50 and was added after the target, so it sits above the target and
    // catches (10,10).
    tap({10, 10}); // lands on the cover, a sibling above the target
    target->setHidden(true);
    // A hidden target is skipped by hit-testing, so (10,80) reaches neither the target nor its
    // recogniser.
    tap({10, 80});
    EXPECT_TRUE(actions.empty());
    target->setHidden(false);
    tap({10, 80});
    EXPECT_EQ(actions, (std::vector<std::string>{"tap:ended"}));
}

TEST_F(Gestures, LocationIsTheCentreOfTheTrackedTouches)
{
    Point seen;
    auto drag = std::make_shared<Drag>([&](GestureRecognizer& g) { seen = g.locationInView(target.get()); });
    target->addGestureRecognizer(drag);
    auto first = down({10, 10});
    auto second = std::make_shared<Touch>(Point{30, 50}, RunLoop::main().now());
    // The second finger comes in its own event, yet the drag tracks both.
    window->sendEvent({second});
    EXPECT_EQ(drag->numberOfTouches(), 2u);
    move(first, {20, 10});
    // The location is the centroid of (20,10) and (30,50), which is (25,30).
    EXPECT_EQ(seen, (Point{25, 30}));
}

TEST_F(Gestures, AFingerLeftDownInAWindowThatWentAwayHoldsNoLaterGesture)
{
    {
        // This window is destroyed with its touch still down; the touch is never lifted.
        auto gone = std::make_shared<Window>(Rect{0, 0, 200, 200});
        gone->sendEvent({std::make_shared<Touch>(Point{10, 10}, RunLoop::main().now())});
    } // closed with the finger still down: it never lifts

    // Each drag ends before the next starts, so each one begins again.
    target->addGestureRecognizer(std::make_shared<Drag>(note("drag")));
    for (int i = 0; i < 2; ++i) {
        auto finger = down({10, 10});
        move(finger, {30, 10});
        up(finger);
    }
    // The stray touch from the destroyed window must not make the drags run together; each one
    // begins afresh.
    EXPECT_EQ(actions, (std::vector<std::string>{"drag:began", "drag:ended", "drag:began", "drag:ended"}));
}
