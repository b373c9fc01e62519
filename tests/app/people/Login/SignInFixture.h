#pragma once
// A phone whose root tab bar presents the sign-in stack, the way the sign-in gate does, with the
// service faked on loopback: tests drive a sign-in screen and see the requests, the status overlay,
// the alerts, the current user and the gate's pending action.
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TabsStackFixture.h"

#include <functional>
#include <string>
#include <vector>

class SignInFixture : public TabsStackFixture {
protected:
    void TearDown() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    // A gated action, as a screen would ask for one: the gate presents the landing in its stack.
    void gate()
    {
        // The count outlives the test: the manager keeps the action for the process.
        DDUserManager::sharedInstance().operationAfterLogin([runs = gatedRuns] { ++*runs; });
        settle();
    }

    // The sign-in stack the gate presented over the tabs, if any.
    std::shared_ptr<kit::NavigationController> signInStack() const { return presented(); }

    // Opens the gate and pushes the screen over the landing; the clock stands where the screen loaded.
    template <typename Screen> std::shared_ptr<Screen> pushOverLanding(std::shared_ptr<Screen> screen)
    {
        gate();
        signInStack()->pushViewController(screen, false);
        kit::testing::runUntilIdle();
        return screen;
    }

    // Goes back from the screen on top of its stack and lets go of the test's reference, as a user
    // leaving it would: the screen is gone.
    template <typename Screen> void leave(std::shared_ptr<Screen>& screen)
    {
        std::weak_ptr<Screen> gone = screen;
        ASSERT_EQ(screen->navigationController()->topViewController(), screen.get());
        screen->navigationController()->popViewController(false);
        screen.reset();
        settle();
        ASSERT_TRUE(gone.expired()) << "the screen is still there";
    }

    // Runs the loop until the condition holds (a guard, never a timing).
    static bool waitFor(const std::function<bool()>& done)
    {
        return kit::RunLoop::main().runUntil(done, tillora::test::kExchangeGuardSeconds);
    }

    static void tapText(const std::string& text)
    {
        auto view = findOnScreen(text);
        ASSERT_NE(view, nullptr) << text;
        kit::testing::tap(*view);
    }

    static void typeInto(kit::View& field, const std::string& text)
    {
        ASSERT_TRUE(field.becomeFirstResponder());
        kit::testing::typeText(text);
    }

    static std::shared_ptr<DDUser> currentUser() { return DDUserManager::sharedInstance().user(); }

    std::shared_ptr<int> gatedRuns = std::make_shared<int>(0);
};
