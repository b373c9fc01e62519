/*
 * Checks in a death test that Observable's set and observe abort with a message when called from a
 * thread other than the main loop's.
 */
#include "kit/foundation/MainThread.h"

#include "kit/foundation/Observable.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

void offMain(const std::function<void()>& work)
{
    // The work runs on a new thread, which is joined before returning, so the death check sees the
    // abort within this call.
    std::thread worker(work);
    worker.join();
}

} // namespace

TEST(MainThreadDeathTest, ObservablesRefuseOtherThreads)
{
#ifndef KIT_CHECK_MAIN_THREAD
    GTEST_SKIP() << "this build does not check threads";
#endif
    // The threadsafe style re-runs the test binary for each death check, which matters because the
    // code under test starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kit::RunLoop::main(); // the test's thread is the main thread
    kit::Observable<int> value(1);
    value.set(2);
    EXPECT_DEATH(offMain([&] { value.set(3); }), "set called off the main thread");
    EXPECT_DEATH(offMain([&] { auto token = value.observe([](const int&) {}); }), "observe called off the main thread");
}
