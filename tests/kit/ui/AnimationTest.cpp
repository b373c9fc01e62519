/*
 * Checks view animations driven by the main loop's manual clock. Inside an animate block, property
 * setters apply their end state at once and record each change, with its start and end values, on
 * an Animation listed in runningAnimations(). The completion runs on a later turn of the run loop:
 * with true once the delay and duration have passed, or with false when the animation is removed.
 * The tests also cover springs and keyframes, repeating animations, views that go away
 * mid-animation, and completions that start the next animation.
 */
#include "kit/ui/Animation.h"

#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>

using namespace kit;

namespace {

struct Animating : ::testing::Test {
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::vector<bool> completions;

    // The manual clock makes every completion time depend only on advance calls.
    Animating() { RunLoop::main().useManualClock(1'000'000); }

    // Returns a completion that appends its finished flag to completions, so both the order and
    // the flags of the calls can be checked.
    View::Completion note()
    {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

} // namespace

TEST_F(Animating, EndStateAtOnceCompletionAfterDelayAndDuration)
{
    struct Case {
        double duration, delay;
    };
    // The block toggles alpha, so the first case sets 1 to 0 and the second, starting from 0, sets
    // it back to 1.
    for (const Case& c : {Case{0.3, 0}, Case{0.5, 0.2}}) {
        completions.clear();
        View::animate(
            c.duration, c.delay, AnimationOptions::None, [&] { view->setAlpha(view->alpha() == 1 ? 0 : 1); }, note());
        // The end state shows at once even with a delay: 0 after the first case, 1 after the
        // second.
        EXPECT_EQ(view->alpha(), c.delay == 0 ? 0 : 1);
        // The completion is due at delay plus duration, 0.3 and then 0.7 seconds; 0.01 seconds
        // before that nothing has run.
        RunLoop::main().advance(c.delay + c.duration - 0.01);
        EXPECT_TRUE(completions.empty()) << c.duration;
        RunLoop::main().advance(0.01);
        EXPECT_EQ(completions, (std::vector<bool>{true})) << c.duration;
    }
    // Finished animations leave the running list.
    EXPECT_TRUE(runningAnimations().empty());
}

TEST_F(Animating, ZeroDurationCompletesOnTheNextTurn)
{
    View::animate(
        0,
        [&] {
            view->setCenter({1, 1});
        },
        note());
    // A zero duration still does not complete inside animate; the completion waits for the next
    // turn of the loop.
    EXPECT_TRUE(completions.empty());
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(Animating, RecordsWhatChangedFromAndTo)
{
    View::animate(0.4, [&] {
        view->setAlpha(0.5);
        view->setAlpha(0.2); // the last value counts, the first stays the start
        view->setFrame({10, 0, 50, 100});
        view->setTransform(Transform::rotation(std::numbers::pi));
        view->setHidden(true); // not animatable
    });
    ASSERT_EQ(runningAnimations().size(), 1u);
    const Animation& a = *runningAnimations().front();
    EXPECT_EQ(a.duration, 0.4);
    // Alpha keeps its first start (1) and its last end (0.2). setFrame to {10, 0, 50, 100} is
    // recorded as bounds {0, 0, 50, 100} and centre from (50, 50) to (10 + 25, 0 + 50) = (35, 50).
    // The hidden flag records nothing, which leaves four changes.
    ASSERT_EQ(a.changes.size(), 4u);
    EXPECT_EQ(a.changes[0].property, AnimatedProperty::Alpha);
    EXPECT_EQ(std::get<double>(a.changes[0].from), 1);
    EXPECT_EQ(std::get<double>(a.changes[0].to), 0.2);
    EXPECT_EQ(a.changes[1].property, AnimatedProperty::Bounds);
    EXPECT_EQ(std::get<Rect>(a.changes[1].to), (Rect{0, 0, 50, 100}));
    EXPECT_EQ(a.changes[2].property, AnimatedProperty::Center);
    EXPECT_EQ(std::get<Point>(a.changes[2].from), (Point{50, 50}));
    EXPECT_EQ(std::get<Point>(a.changes[2].to), (Point{35, 50}));
    EXPECT_EQ(a.changes[3].property, AnimatedProperty::Transform);
    EXPECT_TRUE(std::get<Transform3D>(a.changes[3].from).isIdentity());

    // Outside a block, and inside performWithoutAnimation, nothing is recorded.
    view->setAlpha(1);
    // Only the setter inside performWithoutAnimation runs, so this animation records no change.
    View::animate(0.4, [&] { View::performWithoutAnimation([&] { view->setAlpha(0); }); });
    EXPECT_TRUE(runningAnimations().back()->changes.empty());
}

TEST_F(Animating, SpringsAndKeyframesKeepTheirParameters)
{
    View::animateWithSpring(
        0.8, 0, 0.5, 0, AnimationOptions::CurveLinear, [&] { view->setTransform({}); }, note());
    View::animateKeyframes(0.3, 0, AnimationOptions::None, [&] {
        View::addKeyframe(0, 0.5, [&] { view->setAlpha(0.5); });
        View::addKeyframe(0.5, 0.5, [&] { view->setAlpha(1); });
    });
    const auto& running = runningAnimations();
    ASSERT_GE(running.size(), 2u);
    // The spring is the one before last, since the keyframe animation was added after it.
    const Animation& spring = *running.end()[-2];
    EXPECT_EQ(spring.kind, Animation::Kind::Spring);
    EXPECT_EQ(spring.dampingRatio, 0.5);
    EXPECT_EQ(spring.options, unsigned(AnimationOptions::CurveLinear));
    const auto& frames = running.back()->changes;
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].relativeStart, 0.5);
    EXPECT_EQ(std::get<double>(frames[1].from), 0.5);
    // Keyframes also apply their last value at once, and each keyframe starts from the value the
    // previous one set.
    EXPECT_EQ(view->alpha(), 1);
    // Only the spring has a completion; it fires once its 0.8 seconds have passed.
    RunLoop::main().advance(0.8);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(Animating, RemovedAnimationsCompleteUnfinishedOnceOnALaterTurn)
{
    auto other = std::make_shared<View>();
    View::animate(
        1, [&] { view->setAlpha(0); }, note());
    View::animate(
        1, [&] { other->setAlpha(0); }, note());
    // Removing the first view's animations leaves the other view's animation running; its
    // completion arrives with true after its full second.
    view->removeAllAnimations();
    EXPECT_TRUE(completions.empty());
    RunLoop::main().runUntilIdle();
    // The removed animation completes once, with false, on the next turn rather than inside
    // removeAllAnimations.
    EXPECT_EQ(completions, (std::vector<bool>{false}));
    RunLoop::main().advance(2);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->alpha(), 0); // the end state stays
}

TEST_F(Animating, RepeatingAnimationsRunUntilRemoved)
{
    View::animate(
        0.3, 0, AnimationOptions::Repeat | AnimationOptions::Autoreverse,
        [&] { view->setTransform3D(Transform3D::rotation(std::numbers::pi, 0, 1, 0)); }, note());
    // A repeating animation never completes by itself, however far the clock moves.
    RunLoop::main().advance(10);
    EXPECT_TRUE(completions.empty());
    view->removeAllAnimations();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(completions, (std::vector<bool>{false}));
}

TEST_F(Animating, ViewGoingAwayLeavesNoDanglingRecord)
{
    auto doomed = std::make_shared<View>();
    View::animate(
        1, [&] { doomed->setAlpha(0); }, note());
    // Once the view is gone its changes are dropped from the record, yet the animation still
    // completes on time with true.
    doomed.reset();
    EXPECT_TRUE(runningAnimations().back()->changes.empty());
    RunLoop::main().advance(1);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

TEST_F(Animating, CompletionMayStartTheNextAnimation)
{
    View::animate(
        0.2, [&] { view->setAlpha(0); },
        [&](bool) {
            View::animate(
                0.3, [&] { view->setAlpha(1); }, note());
        });
    // The first completion starts a second animation, which sets alpha back to 1 at once; its own
    // completion comes 0.3 seconds later.
    RunLoop::main().advance(0.2);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(completions.empty());
    RunLoop::main().advance(0.3);
    EXPECT_EQ(completions, (std::vector<bool>{true}));
}

// A shared instance made before the first animation lets its views go at exit, after everything
// made later: the animation records must still be there for them.
TEST(AnimationLifetime, ViewsKeptForTheProcessGoSafelyAtExit)
{
    // Made once per process and released at exit, after the animation records and views made
    // later.
    static const auto keeper = std::make_shared<View>();
    keeper->setAlpha(1); // as made, on every pass of a repeated run
    View::animate(0.3, [&] { keeper->setAlpha(0.5); });
    // Each pass records exactly one change, alpha from 1 to 0.5.
    EXPECT_EQ(runningAnimations().back()->changes.size(), 1u);
}
