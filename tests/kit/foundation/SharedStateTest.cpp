// Between tests the test main puts the shared state back as a new process has it: each of these
// leaves something behind, resets, and looks for it.
#include "kit/foundation/SharedState.h"

#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(SharedState, TheRunLoopForgetsItsTimersAndItsManualClock)
{
    auto& loop = kit::RunLoop::main();
    loop.useManualClock(1'700'000'000);
    bool ran = false;
    loop.schedule(1, [&] { ran = true; });
    kit::resetSharedState();
    EXPECT_FALSE(loop.hasManualClock());
    loop.useManualClock(1'700'000'000);
    loop.advance(5);
    EXPECT_FALSE(ran);
}

TEST(SharedState, TheUserDefaultsAreThoseOfTheNextDataFolder)
{
    kit::UserDefaults::standard().set("left", 1);
    const auto next = kit::dataHome() / "next";
    setenv("TILLORA_HOME", next.c_str(), 1); // the test main puts the process's back afterwards
    kit::resetSharedState();
    EXPECT_FALSE(kit::UserDefaults::standard().get("left"));
    kit::UserDefaults::standard().set("mine", 2);
    EXPECT_TRUE(std::filesystem::exists(next / "defaults.sqlite"));
}

} // namespace
