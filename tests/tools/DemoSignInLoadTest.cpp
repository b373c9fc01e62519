// Sign-ins check their passwords outside the lock the rest of the service waits on, two at a time.
#include "tests/tools/DemoServiceFixture.h"

#include "tests/support/FakeService.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Holds every password check open until the test lets them end. Made before the service it watches.
struct HeldChecks {
    // Shared by the password checks and the test, and guards every field below; both sides wait on
    // `changed`, so each change wakes all waiters.
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    // The highest `inside` count seen, so the test can check that no more than two checks ever
    // overlapped.
    int most = 0;
    bool released = false;

    // Counts this check in, wakes the test waiting for two, then blocks until `released`;
    // `--inside` runs only after release.
    void check()
    {
        std::unique_lock lock(mutex);
        most = std::max(most, ++inside);
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        --inside;
    }
};

class DemoSignInLoadTest : public DemoServiceTest {
protected:
    // `held_` is set inside the base constructor's argument, before any non-static member exists,
    // so the options' lambda and the `held` reference see the same object.
    DemoSignInLoadTest() : DemoServiceTest(optionsWatching(held_ = std::make_shared<HeldChecks>())) {}
    // Clears the static so the next test builds its own; the lambda's captured copy keeps this one
    // alive as long as the lambda lives.
    ~DemoSignInLoadTest() override { held_.reset(); }

    static demo::DemoOptions optionsWatching(const std::shared_ptr<HeldChecks>& held)
    {
        demo::DemoOptions options;
        options.whileCheckingPassword = [held] { held->check(); };
        return options;
    }

    static inline std::shared_ptr<HeldChecks> held_;
    // Bound after the base is built, to the object `held_` points at then.
    HeldChecks& held = *held_;
};

TEST_F(DemoSignInLoadTest, TheServiceAnswersWhileSignInsCheckPasswordsTwoAtATime)
{
    std::vector<std::thread> signIns;
    // Four sign-ins with seeded users: user 1001 sends phone=13800001001&pwd=tillora1001.
    for (int user = 1001; user <= 1004; ++user) {
        const std::string form = "phone=1380000" + std::to_string(user) + "&pwd=tillora" + std::to_string(user);
        signIns.emplace_back([this, form] { postFrom("127.0.0.1", "/user/submit/login", form); });
    }
    const auto guard = std::chrono::duration<double>(tillora::test::kExchangeGuardSeconds);
    {
        std::unique_lock lock(held.mutex);
        // Two checks blocked at once while two more sign-ins are sent shows the service admits
        // exactly two.
        EXPECT_TRUE(held.changed.wait_for(lock, guard, [&] { return held.inside == 2; }))
            << "two checks under way at once";
    }
    // Sent while both checks are still held, so an answer proves the feed does not wait behind
    // them.
    EXPECT_EQ(postFrom("127.0.0.1", "/question/latest2", "")["errNo"], 0) << "the feed answers meanwhile";
    {
        // `released` is set under the lock so a check between its predicate test and its wait
        // cannot miss it.
        std::lock_guard lock(held.mutex);
        held.released = true;
    }
    held.changed.notify_all();
    for (auto& signIn : signIns)
        signIn.join();
    // After all four have passed, the peak stayed at two.
    EXPECT_EQ(held.most, 2);
}

} // namespace
