/*
 * CurrentNavigationController returns the selected child of the root tab controller when that
 * child is a navigation controller, and null otherwise or when there is no root. These tests build
 * a five-tab root and check each case.
 */
#include "app/Library/Inline.h"

#include "app/Library/DDNavigationController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace {

struct Root {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
    std::vector<std::shared_ptr<kit::ViewController>> slots;

    Root()
    {
        // A manual clock, so push animations finish only when a test advances it.
        kit::RunLoop::main().useManualClock(1'000'000);
        for (int i = 0; i < 5; ++i)
            slots.push_back(i == 2
                    ? std::make_shared<kit::ViewController>()
                    : DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>()));
        tabs->setViewControllers(slots);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        RootTabBarController = tabs;
    }
    // Clears the global so later tests start without a root.
    ~Root() { RootTabBarController.reset(); }
};

} // namespace

// The selected slot's stack takes what is opened from outside it; a slot that is no stack takes nothing.
TEST(Inline, CurrentNavigationControllerIsTheSelectedStack)
{
    Root root;
    for (std::size_t slot : {0u, 3u, 2u}) {
        SCOPED_TRACE(slot);
        root.tabs->setSelectedIndex(slot);
        auto nav = CurrentNavigationController();
        EXPECT_EQ(nav, std::dynamic_pointer_cast<kit::NavigationController>(root.slots[slot]));
        if (!nav)
            continue;
        auto opened = std::make_shared<kit::ViewController>();
        nav->pushViewController(opened, true);
        kit::testing::advance(kit::TransitionDuration);
        // A push onto the returned stack makes the pushed controller its top once the transition
        // time has passed.
        EXPECT_EQ(nav->topViewController(), opened.get());
    }
}

TEST(Inline, NothingBeforeTheRootIsSetOrAfterItIsGone)
{
    EXPECT_EQ(CurrentNavigationController(), nullptr);
    {
        Root root;
        EXPECT_NE(CurrentNavigationController(), nullptr);
        root.window->setRootViewController(nullptr);
        root.tabs.reset();
        // Null once the window no longer shows the tabs and the fixture's reference is dropped,
        // before the destructor clears the global.
        EXPECT_EQ(CurrentNavigationController(), nullptr);
    }
}
