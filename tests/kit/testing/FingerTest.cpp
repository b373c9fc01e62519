/*
 * Drives made-up touches into a shown window and records what reaches the target view. Pad logs,
 * for each began, moved and ended call, the phase, the location in its own coordinates, the time
 * and the tap count; Stage builds a 320 x 480 window holding the pad at (20, 40), 100 x 60, on a
 * manual clock so times can be predicted. The tests check where taps land, that the view hit
 * testing finds is the only one that reacts, the failures reported for views that cannot be
 * touched, tap counts, clock movement during a long press, and the points of a swipe.
 */
#include "kit/testing/Finger.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Writes down what reaches it: the phase, where (in its own coordinates), when and the tap count.
struct Pad : View {
    using View::View;
    struct Event {
        TouchPhase phase;
        Point at;
        double time;
        int taps;
    };
    void note(const Touches& t, TouchPhase phase)
    {
        // Only the first touch of the set is recorded; locations are converted into the pad's own
        // coordinates.
        events.push_back({phase, t.front()->location(this), t.front()->timestamp(), t.front()->tapCount()});
    }
    void touchesBegan(const Touches& t) override { note(t, TouchPhase::Began); }
    void touchesMoved(const Touches& t) override { note(t, TouchPhase::Moved); }
    void touchesEnded(const Touches& t) override { note(t, TouchPhase::Ended); }
    std::vector<Event> events;
};

// A shown window holding a pad.
struct Stage {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<Pad> pad = std::make_shared<Pad>(Rect{20, 40, 100, 60});

    Stage()
    {
        RunLoop::main().useManualClock(1'700'000'000);
        window->addSubview(pad);
        window->makeKeyAndVisible();
    }
};

// Each test gets its own Stage, and so its own window and pad, through the fixture.
struct Fingers : ::testing::Test, Stage {};

} // namespace

TEST_F(Fingers, TapLandsAtTheCentreOfWhatShows)
{
    // A tap is one began and one ended, at the centre of the 100 x 60 pad, (50, 30).
    kt::tap(*pad);
    ASSERT_EQ(pad->events.size(), 2u);
    EXPECT_EQ(pad->events[0].phase, TouchPhase::Began);
    EXPECT_EQ(pad->events[1].phase, TouchPhase::Ended);
    EXPECT_EQ(pad->events[1].at, (Point{50, 30}));

    pad->events.clear();
    // With the pad at x 280 to 380, only 280 to 320 lies inside the window; the tap goes to the
    // middle of that strip, window x 300, which is x 20 in the pad.
    pad->setFrame({280, 40, 100, 60}); // only x 280..320 shows
    kt::tap(*pad);
    ASSERT_FALSE(pad->events.empty());
    EXPECT_EQ(pad->events[0].at, (Point{20, 30}));
}

TEST_F(Fingers, OnlyTheViewAHitTestFindsReacts)
{
    struct Case {
        const char* name;
        void (*change)(Stage&);
    };
    const Case cases[] = {
        {"covered by a later sibling",
            [](Stage& f) {
                f.window->addSubview(std::make_shared<View>(Rect{0, 0, 320, 200}));
            }},
        {"interaction off", [](Stage& f) { f.pad->setUserInteractionEnabled(false); }},
        {"window transparent", [](Stage& f) { f.window->setAlpha(0); }},
    };
    for (const auto& c : cases) {
        Stage f;
        c.change(f);
        // (70, 70) lies inside the pad (x 20 to 120, y 40 to 100), so only the change made in each
        // case keeps it from reacting.
        kt::tap(*f.window, {70, 70});
        EXPECT_TRUE(f.pad->events.empty()) << c.name;
    }
}

TEST_F(Fingers, AimingAtWhatCannotBeTouchedFailsTheTest)
{
    auto loose = std::make_shared<Pad>(Rect{0, 0, 50, 50});
    // A view that is in no window cannot be tapped; the call fails the test without throwing.
    EXPECT_NONFATAL_FAILURE(kt::tap(*loose), "no shown window");
    pad->setFrame({400, 0, 50, 50}); // right of the window
    EXPECT_NONFATAL_FAILURE(kt::tap(*pad), "no part of the view shows");
    EXPECT_TRUE(loose->events.empty());
    EXPECT_TRUE(pad->events.empty());
}

TEST_F(Fingers, DoubleTapCountsItsTaps)
{
    kt::doubleTap(*pad);
    std::vector<int> counts;
    for (auto& e : pad->events)
        counts.push_back(e.taps);
    // Each tap gives a began and an ended; the second tap reports a count of 2 on both.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2}));
}

TEST_F(Fingers, LongPressHoldsWhileTheClockMoves)
{
    bool fired = false;
    // The timer at 0.5 seconds falls inside the 0.8-second hold, so it should see only the Began
    // event logged.
    RunLoop::main().schedule(0.5, [&] { fired = pad->events.size() == 1; }); // fires with the finger down
    const double start = RunLoop::main().now();
    kt::longPress(*pad, 0.8);
    ASSERT_EQ(pad->events.size(), 2u);
    EXPECT_TRUE(fired);
    EXPECT_EQ(pad->events[0].time, start);
    // The release time is checked with a tolerance, since start is a large clock value and adding
    // 0.8 to it may round.
    EXPECT_DOUBLE_EQ(pad->events[1].time, start + 0.8);
}

TEST_F(Fingers, SwipeMovesInStepsAlongTheLine)
{
    // From window (30, 50) to (110, 90) in 4 steps: taking away the pad's origin (20, 40) gives
    // (10, 10) to (90, 50), moving 20 and 10 per step. That makes one began, four moves and an
    // ended at the last point again, six events in all.
    kt::swipe(*window, {30, 50}, {110, 90}, 4);
    ASSERT_EQ(pad->events.size(), 6u);
    const Point expected[] = {{10, 10}, {30, 20}, {50, 30}, {70, 40}, {90, 50}, {90, 50}};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(pad->events[i].at, expected[i]) << i;
    EXPECT_GT(pad->events[1].time, pad->events[0].time);
    EXPECT_EQ(pad->events[5].phase, TouchPhase::Ended);
}
