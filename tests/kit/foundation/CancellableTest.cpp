/*
 * Checks Cancellable, a token whose work runs at most once: on cancel(), when the token is
 * destroyed, or when another token is assigned over it, unless detach() released the work first.
 * CancellableBag gathers tokens and cancels them together when it is destroyed, skipping any token
 * whose watched work has already ended. The last two tests run the main RunLoop on a manual clock;
 * dispatchAsyncMain, dispatchAfter and Timer hand back such tokens there.
 */
#include "kit/foundation/Cancellable.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using kit::Cancellable;
using kit::CancellableBag;

TEST(Cancellable, CancelsOnceWhenCancelledDestroyedOrReplacedButNotWhenDetached)
{
    int cancels = 0;
    // Each call makes a fresh token whose work counts into cancels, so every assertion reads how
    // many tokens have run their work so far.
    auto counting = [&] { return Cancellable([&] { ++cancels; }); };
    {
        auto token = counting();
        token.cancel();
        token.cancel();
        EXPECT_FALSE(token.holdsWork());
    }
    EXPECT_EQ(cancels, 1);
    {
        auto token = counting();
        Cancellable moved = std::move(token);
        EXPECT_EQ(cancels, 1) << "a move hands the work over";
    }
    EXPECT_EQ(cancels, 2);
    auto replaced = counting();
    // Assigning over replaced runs the first token's work (count 3) and keeps the second token's
    // work pending.
    replaced = counting();
    EXPECT_EQ(cancels, 3);
    replaced.detach();
    {
        // The detached work does not run when this moved-to token is destroyed.
        auto detached = std::move(replaced);
    }
    EXPECT_EQ(cancels, 3);
}

TEST(Cancellable, ABagCancelsWhatItHoldsAndForgetsFinishedWork)
{
    std::vector<std::string> cancelled;
    auto work = std::make_shared<int>();
    {
        CancellableBag bag;
        bag += Cancellable([&] { cancelled.push_back("request"); });
        // This token watches work; once the watched object is released, the bag no longer runs
        // this cancel.
        bag += Cancellable(work, [&] { cancelled.push_back("finished"); });
        work.reset(); // the watched work is over: the token is spent
        bag += Cancellable([&] { cancelled.push_back("timer"); });
    }
    // The two remaining cancels run in the order they were added to the bag.
    EXPECT_EQ(cancelled, (std::vector<std::string>{"request", "timer"}));
}

class MainLoopWork : public ::testing::Test {
protected:
    void SetUp() override { loop.useManualClock(1'700'000'000); }
    kit::RunLoop& loop = kit::RunLoop::main();
};

TEST_F(MainLoopWork, CancelledWorkNeverRunsDetachedWorkDoes)
{
    std::vector<std::string> ran;
    auto cancelledSoon = kit::dispatchAsyncMain([&] { ran.push_back("soon, cancelled"); });
    auto cancelledLater = kit::dispatchAfter(1, [&] { ran.push_back("later, cancelled"); });
    {
        // The token is destroyed at once, so its work is cancelled before the loop ever runs.
        auto dropped = kit::dispatchAfter(1, [&] { ran.push_back("dropped"); });
    }
    auto kept = kit::dispatchAfter(2, [&] { ran.push_back("later"); });
    kit::dispatchAsyncMain([&] { ran.push_back("soon, detached"); }).detach();
    cancelledSoon.cancel();
    cancelledLater.cancel();
    // Three seconds covers both delays. Only the detached work and kept's work remain, and the
    // work posted for now runs before the work due at +2.
    loop.advance(3);
    EXPECT_EQ(ran, (std::vector<std::string>{"soon, detached", "later"}));
    EXPECT_FALSE(kept.holdsWork()) << "spent once it has run";
}

TEST_F(MainLoopWork, ATimersTokenInvalidatesIt)
{
    int fired = 0;
    auto timer = kit::Timer::scheduled(1, true, [&](kit::Timer&) { ++fired; });
    {
        auto token = timer->invalidationToken();
        // Two one-second intervals pass while the token lives, so the timer fires twice; leaving
        // the scope destroys the token, which invalidates the timer before the next advance.
        loop.advance(2);
    }
    loop.advance(2);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
}
