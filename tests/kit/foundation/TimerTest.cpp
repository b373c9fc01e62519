#include "kit/foundation/Timer.h"

#include <gtest/gtest.h>

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { loop.useManualClock(1'000'000); }
    kit::RunLoop& loop = kit::RunLoop::main();
};

TEST_F(TimerTest, RepeatingTimerKeepsFiringAfterItsPointerIsDropped)
{
    std::vector<double> fired;
    kit::Timer::scheduled(1.0, true, [&](kit::Timer&) { fired.push_back(loop.now()); });
    loop.advance(3.5);
    EXPECT_EQ(fired, (std::vector<double>{1'000'001, 1'000'002, 1'000'003}));
}

TEST_F(TimerTest, OneShotTimerFiresOnceAndThenIsInvalid)
{
    int count = 0;
    bool validDuringCallback = false;
    auto timer = kit::Timer::scheduled(0.7, false, [&](kit::Timer& t) {
        ++count;
        validDuringCallback = t.isValid();
    });
    loop.advance(0.6);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(timer->isValid());
    loop.advance(5);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(validDuringCallback);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(TimerTest, InvalidateStopsTheTimerFromOutsideOrFromItsOwnCallback)
{
    int outside = 0;
    auto stopped = kit::Timer::scheduled(1, true, [&](kit::Timer&) { ++outside; });
    int inside = 0;
    kit::Timer::scheduled(1, true, [&](kit::Timer& t) {
        if (++inside == 3)
            t.invalidate(); // a countdown ending itself
    });
    loop.advance(2);
    stopped->invalidate();
    EXPECT_FALSE(stopped->isValid());
    loop.advance(10);
    EXPECT_EQ(outside, 2);
    EXPECT_EQ(inside, 3);
}

TEST_F(TimerTest, LoopLetsTheTimerGoOnceItEnds)
{
    std::weak_ptr<kit::Timer> weak;
    {
        auto timer = kit::Timer::scheduled(1, true, [](kit::Timer&) {});
        weak = timer;
    }
    loop.advance(1.5);
    ASSERT_FALSE(weak.expired()) << "the loop retains a scheduled timer";
    weak.lock()->invalidate();
    EXPECT_TRUE(weak.expired());

    weak = kit::Timer::scheduled(1, false, [](kit::Timer&) {});
    ASSERT_FALSE(weak.expired());
    loop.advance(1);
    EXPECT_TRUE(weak.expired()) << "a one-shot timer is let go after firing";
}
