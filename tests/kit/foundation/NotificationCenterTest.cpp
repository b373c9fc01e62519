/*
 * Checks the shared default NotificationCenter. addObserver subscribes a handler to a name and
 * returns a token that ends the subscription when it is cancelled or destroyed. post delivers to
 * each live observer in the order they subscribed, with optional user info. A post from another
 * thread is carried over to the main RunLoop, and an observer given a DispatchQueue hears on that
 * queue's thread. Tokens are test locals, so each subscription ends with its test.
 */
#include "kit/foundation/NotificationCenter.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using kit::Notification;
using kit::NotificationCenter;

TEST(NotificationCenter, DeliversByNameInOrderOfSubscriptionWithUserInfo)
{
    auto& center = NotificationCenter::defaultCenter();
    std::vector<std::string> log;
    auto first = center.addObserver(
        "kNotificatinLogoutSuccess", [&](const Notification& n) { log.push_back("first:" + n.name); });
    auto second =
        center.addObserver("kNotificatinLogoutSuccess", [&](const Notification&) { log.push_back("second"); });
    // value reads the "count" entry from userInfo and falls back to an empty string when it is
    // absent.
    auto asset = center.addObserver("ddAssetRefreshed",
        [&](const Notification& n) { log.push_back("asset:" + n.userInfo.value("count", std::string())); });

    center.post("kNotificatinLogoutSuccess");
    center.post("ddAssetRefreshed", {{"count", "3"}});
    // A name with no observers is posted without effect.
    center.post("nobody listens");
    EXPECT_EQ(log, (std::vector<std::string>{"first:kNotificatinLogoutSuccess", "second", "asset:3"}));
}

TEST(NotificationCenter, EndsASubscriptionWithItsToken)
{
    auto& center = NotificationCenter::defaultCenter();
    int a = 0, kept = 0;
    auto cancelled = center.addObserver("a", [&](const Notification&) { ++a; });
    auto keeper = center.addObserver("a", [&](const Notification&) { ++kept; });
    {
        // Destroyed at the end of this block, so this handler never runs.
        auto dropped = center.addObserver("a", [&](const Notification&) { ++a; });
    }
    cancelled.cancel();
    center.post("a");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(kept, 1);
}

TEST(NotificationCenter, ObserverCancelledDuringDeliveryIsNotCalledAfterwards)
{
    auto& center = NotificationCenter::defaultCenter();
    int removedCalls = 0, addedCalls = 0;
    kit::Cancellable removed, added;
    // remover subscribes before removed, so it runs first on the first post. It cancels removed
    // before removed's turn and subscribes added, which that same post does not reach.
    auto remover = center.addObserver("n", [&](const Notification&) {
        removed.cancel();
        added = center.addObserver("n", [&](const Notification&) { ++addedCalls; });
    });
    removed = center.addObserver("n", [&](const Notification&) { ++removedCalls; });
    center.post("n");
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(addedCalls, 0) << "a subscription made during delivery starts with the next post";
    // Cancelling remover keeps the second post from subscribing yet another handler, so only added
    // runs, once.
    remover.cancel();
    center.post("n");
    EXPECT_EQ(addedCalls, 1);
}

TEST(NotificationCenter, APostFromAnotherThreadReachesObserversOnTheMainLoop)
{
    auto& center = NotificationCenter::defaultCenter();
    std::vector<std::thread::id> deliveredOn;
    auto observer =
        center.addObserver("n", [&](const Notification&) { deliveredOn.push_back(std::this_thread::get_id()); });
    std::thread poster([&] { center.post("n"); });
    poster.join();
    // The other thread's post only queued the delivery; it ran nothing there.
    EXPECT_TRUE(deliveredOn.empty()) << "not on the posting thread";
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(deliveredOn, std::vector<std::thread::id>{std::this_thread::get_id()});

    std::thread again([&] { center.post("n"); });
    again.join();
    observer.cancel();
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(deliveredOn.size(), 1u) << "cancelled before the loop's turn: never delivered";
}

TEST(NotificationCenter, AnObserverWithAQueueHearsOnThatQueue)
{
    auto& center = NotificationCenter::defaultCenter();
    auto queue = kit::DispatchQueue::serial("observer");
    std::promise<std::thread::id> deliveredOn;
    // The queue is passed as a raw pointer. observer is declared after queue, so it is destroyed
    // first and the subscription ends before the queue does.
    auto observer = center.addObserver(
        "n", [&](const Notification&) { deliveredOn.set_value(std::this_thread::get_id()); }, queue.get());
    center.post("n");
    auto heard = deliveredOn.get_future();
    // Waits at most guardSeconds for the queue's thread to set the promise, so a lost delivery
    // fails the test instead of hanging it.
    ASSERT_EQ(heard.wait_for(std::chrono::duration<double>(kit::testing::guardSeconds())), std::future_status::ready);
    EXPECT_NE(heard.get(), std::this_thread::get_id());
}
