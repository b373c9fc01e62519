/*
 * A death test: each view or view-controller mutation run on a worker thread must end the process
 * with a message that names the call. It is skipped when the build does not check threads.
 */
#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/ViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

// Views and screens belong to the main thread: the test build stops a mutation from anywhere else.
TEST(MainThreadDeathTest, ViewAndScreenMutatorsRefuseOtherThreads)
{
#ifndef KIT_CHECK_MAIN_THREAD
    GTEST_SKIP() << "this build does not check threads";
#endif
    // In the threadsafe style each death test runs the test binary again, which a test that starts
    // its own threads needs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kit::RunLoop::main(); // the test's thread is the main thread
    auto parent = std::make_shared<kit::View>();
    auto child = std::make_shared<kit::View>();
    auto screen = std::make_shared<kit::ViewController>();
    auto stack = std::make_shared<kit::NavigationController>(screen);
    struct Case {
        const char* name;
        std::function<void()> mutate;
    };
    const Case cases[] = {
        {"attach", [&] { parent->addSubview(child); }},
        {"setBounds",
            [&] {
                child->setFrame({0, 0, 10, 10});
            }},
        {"setHidden", [&] { child->setHidden(true); }},
        {"removeFromSuperview", [&] { child->removeFromSuperview(); }},
        {"presentViewController",
            [&] { screen->presentViewController(std::make_shared<kit::ViewController>(), false); }},
        {"pushViewController", [&] { stack->pushViewController(std::make_shared<kit::ViewController>(), false); }},
    };
    // Attached on the main thread first, so that the removeFromSuperview case has a parent to
    // leave.
    parent->addSubview(child); // fine on the main thread
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected message is the case name followed by the same fixed phrase, matched against
        // the dying process's error output.
        EXPECT_DEATH(
            {
                std::thread worker(c.mutate);
                worker.join();
            },
            std::string(c.name) + " called off the main thread");
    }
}
