/*
 * Checks the simulated device screen: its default size and scale, switching to a device by name,
 * and choosing it from an environment variable.
 */
#include "kit/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kit;

TEST(Screen, DevicesByName)
{
    Screen& screen = Screen::main();
    // By default the screen is 375 x 667 points at scale 2.
    EXPECT_EQ(screen.deviceName(), "iphone6");
    EXPECT_EQ(screen.bounds(), (Rect{0, 0, 375, 667}));
    EXPECT_EQ(screen.scale(), 2);
    struct Case {
        const char* name;
        Size size;
        double scale;
    };
    for (const Case& c : {Case{"iphone4", {320, 480}, 2}, Case{"iphone5", {320, 568}, 2},
             Case{"iphone6plus", {414, 736}, 3}, Case{"iphone6", {375, 667}, 2}}) {
        ASSERT_TRUE(screen.selectDevice(c.name)) << c.name;
        EXPECT_EQ(screen.bounds().size, c.size) << c.name;
        EXPECT_EQ(screen.scale(), c.scale) << c.name;
    }
    // An unknown name is refused and the current device stays selected.
    EXPECT_FALSE(screen.selectDevice("ipad"));
    EXPECT_EQ(screen.deviceName(), "iphone6");
}

// The device is read from the environment on first use; each test finds the process as a new one.
TEST(Screen, DeviceFromTheEnvironment)
{
    // The variable must be set before Screen::main is first used in this process.
    setenv("TILLORA_DEVICE", "iphone6plus", 1);
    EXPECT_EQ(Screen::main().deviceName(), "iphone6plus");
    EXPECT_EQ(Screen::main().scale(), 3);
    unsetenv("TILLORA_DEVICE");
}
