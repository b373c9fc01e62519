/*
 * Checks Observable. observe calls the handler at once with the current value, then again on every
 * set or announce, even when the value is equal. This continues until the ObservationToken is
 * cancelled, destroyed or assigned over.
 */
#include "kit/foundation/Observable.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using kit::Observable;
using kit::ObservationToken;

TEST(Observable, DeliversTheCurrentValueFirstThenEveryAnnouncementEvenWhenEqual)
{
    Observable<std::string> user("none");
    std::vector<std::string> seen;
    auto token = user.observe([&](const std::string& u) { seen.push_back(u); });
    user.set("alice");
    user.set("alice");
    user.announce();
    // One delivery on subscribing, two from the equal sets, and one from announce.
    EXPECT_EQ(seen, (std::vector<std::string>{"none", "alice", "alice", "alice"}));
    EXPECT_EQ(user.get(), "alice");
}

TEST(Observable, TokenEndsTheSubscriptionWhenCancelledDestroyedOrReplaced)
{
    Observable<int> value(0);
    int a = 0, b = 0, c = 0;
    auto tokenA = value.observe([&](const int&) { ++a; });
    {
        auto tokenB = value.observe([&](const int&) { ++b; });
        value.set(1);
    }
    auto tokenC = value.observe([&](const int&) { ++c; });
    tokenA.cancel();
    tokenA.cancel();
    value.set(2);
    tokenC = ObservationToken(); // moving over a token cancels what it held
    value.set(3);
    // a counts the initial delivery plus set(1). b counts its initial delivery plus set(1) before
    // its scope ended. c counts its initial delivery plus set(2) before it was replaced.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);

    // A token may outlive its property (AddressSanitizer guards this cancel).
    {
        Observable<int> gone(5);
        tokenA = gone.observe([](const int&) {});
    }
    // Cancels a subscription whose Observable is already destroyed; the freed property must not be
    // touched.
    tokenA.cancel();
}

TEST(Observable, ObserverCancelledDuringAnAnnouncementIsSkipped)
{
    Observable<int> value(0);
    std::optional<ObservationToken> second;
    int secondCalls = 0;
    auto first = value.observe([&](const int& v) {
        if (v == 1)
            second.reset();
    });
    second = value.observe([&](const int&) { ++secondCalls; });
    // first runs before second, sees 1 and destroys second's token, so second never receives 1.
    value.set(1);
    EXPECT_EQ(secondCalls, 1) << "only the current value at subscription";
}
