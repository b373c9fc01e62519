#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using kit::RunLoop;

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { loop.useManualClock(1'000'000); }
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, TimersFireInTimeOrderAsTheClockAdvances)
{
    std::vector<std::pair<int, double>> fired;
    loop.schedule(2.0, [&] { fired.push_back({2, loop.now()}); });
    loop.schedule(0.5, [&] { fired.push_back({1, loop.now()}); });
    loop.schedule(5.0, [&] { fired.push_back({3, loop.now()}); });

    loop.advance(1.9);
    ASSERT_EQ(fired.size(), 1u);
    loop.advance(0.1);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], std::make_pair(1, 1'000'000.5));
    EXPECT_EQ(fired[1], std::make_pair(2, 1'000'002.0));
    EXPECT_DOUBLE_EQ(loop.now(), 1'000'002.0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalUntilCancelled)
{
    int count = 0;
    auto id = loop.schedule(
        1.0, [&] { ++count; }, 1.0);
    loop.advance(3.5);
    EXPECT_EQ(count, 3);
    loop.cancel(id);
    loop.advance(10);
    EXPECT_EQ(count, 3);
}

TEST_F(RunLoopTest, TimerScheduledByATimerRunsWithinTheSameAdvance)
{
    std::vector<double> at;
    loop.schedule(1.0, [&] {
        at.push_back(loop.now());
        loop.schedule(1.0, [&] { at.push_back(loop.now()); });
    });
    loop.advance(2.0);
    EXPECT_EQ(at, (std::vector<double>{1'000'001.0, 1'000'002.0}));
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheLoopThread)
{
    std::thread::id ranOn;
    std::thread worker([&] { kit::dispatchAsyncMain([&] { ranOn = std::this_thread::get_id(); }).detach(); });
    worker.join();
    EXPECT_TRUE(loop.runUntil([&] { return ranOn != std::thread::id(); }, 5));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsLimit)
{
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.01));
}
