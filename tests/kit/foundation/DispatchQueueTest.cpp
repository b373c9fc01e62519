#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

TEST(DispatchQueue, SerialQueueRunsTasksOneAtATimeInOrderOffTheMainThread)
{
    auto& mainLoop = kit::RunLoop::main(); // the test's thread is the main thread
    auto queue = kit::DispatchQueue::serial("archive");
    std::vector<int> order; // touched only by the queue's one worker
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false, onMainThread = false;
    for (int i = 0; i < 200; ++i) {
        queue->async([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            if (mainLoop.isCurrentThread())
                onMainThread = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.reset(); // finishes the queued tasks first
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onMainThread);
}

TEST(DispatchQueue, TasksMayQueueMoreWorkAndReportBackToTheMainLoop)
{
    auto queue = kit::DispatchQueue::serial("contacts");
    std::vector<std::string> seen;
    queue->async([&seen, raw = queue.get()] {
        raw->async([&seen] { kit::dispatchAsyncMain([&seen] { seen.push_back("second"); }).detach(); });
        kit::dispatchAsyncMain([&seen] { seen.push_back("first"); }).detach();
    });
    EXPECT_TRUE(kit::testing::runUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST(DispatchQueue, ReleasingTheLastReferenceFromItsOwnTaskStillRunsWhatIsQueued)
{
    auto queue = kit::DispatchQueue::serial("self-release");
    std::atomic<bool> ranAfterRelease = false;
    queue->async([held = std::move(queue), &ranAfterRelease]() mutable {
        held->async([&ranAfterRelease] { ranAfterRelease = true; });
        held.reset(); // the queue is destroyed on its own worker
    });
    EXPECT_TRUE(kit::testing::runUntil([&] { return ranAfterRelease.load(); }));
}

TEST(DispatchQueue, GlobalPoolRunsTasksConcurrently)
{
    // Two tasks that each wait for the other can only finish if the pool runs them side by side.
    // What they share outlives the test, should one still wait when it gives up.
    struct Meeting {
        std::mutex mutex;
        std::condition_variable arrived;
        int waiting = 0;
        std::atomic<int> finished = 0;
    };
    auto meeting = std::make_shared<Meeting>();
    for (int i = 0; i < 2; ++i) {
        kit::DispatchQueue::global().async([meeting] {
            std::unique_lock lock(meeting->mutex);
            ++meeting->waiting;
            meeting->arrived.notify_all();
            if (meeting->arrived.wait_for(lock, std::chrono::duration<double>(kit::testing::guardSeconds()),
                    [&] { return meeting->waiting == 2; }))
                ++meeting->finished;
        });
    }
    EXPECT_TRUE(kit::testing::runUntil([&] { return meeting->finished == 2; }));
}
