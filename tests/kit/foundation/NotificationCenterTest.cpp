#include "kit/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <thread>

using kit::Notification;
using kit::NotificationCenter;

TEST(NotificationCenter, DeliversByNameInOrderOfSubscriptionWithUserInfo)
{
    auto& center = NotificationCenter::defaultCenter();
    int first = 0, second = 0;
    std::vector<std::string> log;
    center.addObserver(&first, "kNotificatinLogoutSuccess", [&](const Notification& n) { log.push_back("first:" + n.name); });
    center.addObserver(&second, "kNotificatinLogoutSuccess", [&](const Notification&) { log.push_back("second"); });
    center.addObserver(&second, "ddAssetRefreshed", [&](const Notification& n) {
        log.push_back("asset:" + n.userInfo.value("count", std::string()));
    });

    center.post("kNotificatinLogoutSuccess");
    center.post("ddAssetRefreshed", {{"count", "3"}});
    center.post("nobody listens");
    EXPECT_EQ(log, (std::vector<std::string>{"first:kNotificatinLogoutSuccess", "second", "asset:3"}));
}

TEST(NotificationCenter, RemovesAllOrOneNameOfAnObserver)
{
    auto& center = NotificationCenter::defaultCenter();
    int observer = 0, other = 0;
    int a = 0, b = 0, kept = 0;
    center.addObserver(&observer, "a", [&](const Notification&) { ++a; });
    center.addObserver(&observer, "b", [&](const Notification&) { ++b; });
    center.addObserver(&other, "a", [&](const Notification&) { ++kept; });

    center.removeObserver(&observer, "a");
    center.post("a");
    center.post("b");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    center.removeObserver(&observer);
    center.post("b");
    center.post("a");
    EXPECT_EQ(b, 1);
    EXPECT_EQ(kept, 2);
}

TEST(NotificationCenter, ObserverRemovedDuringDeliveryIsNotCalledAfterwards)
{
    auto& center = NotificationCenter::defaultCenter();
    int remover = 0, removed = 0, added = 0;
    int removedCalls = 0, addedCalls = 0;
    center.addObserver(&remover, "n", [&](const Notification&) {
        center.removeObserver(&removed);
        center.addObserver(&added, "n", [&](const Notification&) { ++addedCalls; });
    });
    center.addObserver(&removed, "n", [&](const Notification&) { ++removedCalls; });
    center.post("n");
    EXPECT_EQ(removedCalls, 0);
    EXPECT_EQ(addedCalls, 0) << "a subscription made during delivery starts with the next post";
    center.removeObserver(&remover);
    center.post("n");
    EXPECT_EQ(addedCalls, 1);
}

TEST(NotificationCenter, PostsOnTheCallingThread)
{
    auto& center = NotificationCenter::defaultCenter();
    int observer = 0;
    std::thread::id deliveredOn;
    center.addObserver(&observer, "n", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });
    std::thread poster([&] { center.post("n"); });
    auto posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(deliveredOn, posterId);
}
