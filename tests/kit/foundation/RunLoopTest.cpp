/*
 * Checks the main RunLoop on a manual clock. schedule registers one-shot or repeating timers, and
 * advance fires them in due order with now() set to each timer's due time. runUntil pumps the loop
 * until a condition holds or a time limit passes. The watch tests register pipe read ends with
 * watch and check three things: callbacks run on the loop's thread, they repeat while data
 * remains, and they stop after unwatch, even within the same round.
 */
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <poll.h>
#include <unistd.h>

using kit::RunLoop;

class RunLoopTest : public ::testing::Test {
protected:
    // Every test starts from the same manual time, so each expected time is this base plus the
    // delays.
    void SetUp() override { loop.useManualClock(1'000'000); }
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, TimersFireInTimeOrderAsTheClockAdvances)
{
    std::vector<std::pair<int, double>> fired;
    loop.schedule(2.0, [&] { fired.push_back({2, loop.now()}); });
    loop.schedule(0.5, [&] { fired.push_back({1, loop.now()}); });
    loop.schedule(5.0, [&] { fired.push_back({3, loop.now()}); });

    // At +1.9 only the 0.5-second timer is due. The extra 0.1 reaches the 2.0 timer, and the 5.0
    // timer stays pending.
    loop.advance(1.9);
    ASSERT_EQ(fired.size(), 1u);
    loop.advance(0.1);
    ASSERT_EQ(fired.size(), 2u);
    // Each callback saw now() at its own due time, not at the end of the advance.
    EXPECT_EQ(fired[0], std::make_pair(1, 1'000'000.5));
    EXPECT_EQ(fired[1], std::make_pair(2, 1'000'002.0));
    EXPECT_DOUBLE_EQ(loop.now(), 1'000'002.0);
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalUntilCancelled)
{
    int count = 0;
    auto id = loop.schedule(
        1.0, [&] { ++count; }, 1.0);
    // The first firing is due at +1.0 and each later one 1.0 after that, so +1, +2 and +3 fall
    // within 3.5: three calls.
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
        // Scheduled at +1.0 for one second later, so it is due at +2.0, still inside this advance.
        loop.schedule(1.0, [&] { at.push_back(loop.now()); });
    });
    loop.advance(2.0);
    EXPECT_EQ(at, (std::vector<double>{1'000'001.0, 1'000'002.0}));
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheLoopThread)
{
    std::thread::id ranOn;
    // detach keeps the posted work from being cancelled when its token is destroyed at the end of
    // the lambda.
    std::thread worker([&] { kit::dispatchAsyncMain([&] { ranOn = std::this_thread::get_id(); }).detach(); });
    worker.join();
    // runUntil pumps this thread's loop until ranOn is set or guardSeconds passes.
    EXPECT_TRUE(loop.runUntil([&] { return ranOn != std::thread::id(); }, kit::testing::guardSeconds()));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsLimit)
{
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.01));
}

// Watching file descriptors ---------------------------------------------------------------------

class RunLoopWatchTest : public RunLoopTest {
protected:
    struct Pipe {
        int read = -1, write = -1;
    };
    Pipe makePipe()
    {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        // Both ends are recorded so TearDown closes them even when a test fails early.
        pipes.push_back({ends[0], ends[1]});
        return pipes.back();
    }
    void TearDown() override
    {
        for (auto [r, w] : pipes) {
            close(r);
            close(w);
        }
    }
    std::vector<Pipe> pipes;
};

TEST_F(RunLoopWatchTest, DataWrittenByAnotherThreadWakesTheLoopAndIsTakenOnIt)
{
    const Pipe p = makePipe();
    std::thread::id ranOn;
    short seen = 0;
    auto id = loop.watch(p.read, POLLIN, [&](short events) {
        ranOn = std::this_thread::get_id();
        seen = events;
        char byte;
        // Reading the byte drains the pipe, so the descriptor is not ready again on the next poll.
        EXPECT_EQ(read(p.read, &byte, 1), 1);
    });
    std::thread writer([&] { EXPECT_EQ(write(p.write, "x", 1), 1); });
    EXPECT_TRUE(loop.runUntil([&] { return seen != 0; }, kit::testing::guardSeconds()));
    writer.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(seen & POLLIN);
    loop.unwatch(id);
}

TEST_F(RunLoopWatchTest, RunUntilIdleTakesWhatIsReadyAndUnwatchedDescriptorsStayQuiet)
{
    const Pipe p = makePipe();
    int calls = 0;
    auto id = loop.watch(p.read, POLLIN, [&](short) {
        ++calls;
        char byte;
        EXPECT_EQ(read(p.read, &byte, 1), 1);
    });
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0) << "nothing to read yet";
    ASSERT_EQ(write(p.write, "ab", 2), 2);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2) << "one byte per call, until nothing is left";
    loop.unwatch(id);
    // Written after unwatch, this byte stays in the pipe and no callback runs.
    ASSERT_EQ(write(p.write, "c", 1), 1);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2);
}

TEST_F(RunLoopWatchTest, AWatchDroppedByAnEarlierOneInTheSameRoundDoesNotRun)
{
    const Pipe first = makePipe(), second = makePipe();
    // Both pipes are readable before the round begins, so both watches would be ready in the same
    // poll.
    ASSERT_EQ(write(first.write, "x", 1), 1);
    ASSERT_EQ(write(second.write, "x", 1), 1);
    bool secondRan = false;
    // Captured by reference, so the first callback reads the id assigned after it is registered.
    RunLoop::WatchId secondId = 0;
    RunLoop::WatchId firstId = loop.watch(first.read, POLLIN, [&](short) {
        loop.unwatch(secondId);
        loop.unwatch(firstId);
    });
    secondId = loop.watch(second.read, POLLIN, [&](short) { secondRan = true; });
    loop.runUntilIdle();
    EXPECT_FALSE(secondRan);
}
