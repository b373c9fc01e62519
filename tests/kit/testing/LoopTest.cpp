/*
 * Checks two helpers of the test loop: snapshot draws a view into a PNG file and returns whether
 * the file could be written, and advance puts the main loop on a manual clock and moves it
 * forward, firing the timers that fall due.
 */
#include "kit/testing/Loop.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kit;
namespace kt = kit::testing;

TEST(Loop, SnapshotWritesWhatTheViewShows)
{
    auto view = std::make_shared<View>(Rect{0, 0, 20, 10});
    view->setBackgroundColor({1, 0, 0, 1});
    const auto path = std::filesystem::path(std::getenv("TILLORA_HOME")) / "shot.png";
    ASSERT_TRUE(kt::snapshot(*view, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto image = Image::decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(5, 5), (Pixel{255, 0, 0, 255}));
    // The first snapshot made path a file, so a path through it cannot be written and snapshot
    // returns false.
    EXPECT_FALSE(kt::snapshot(*view, (path / "not-a-directory" / "x.png").string()));
}

TEST(Loop, AdvanceStartsAManualClockAndRunsTimers)
{
    kt::advance(0);
    EXPECT_TRUE(RunLoop::main().hasManualClock());
    int fired = 0;
    RunLoop::main().schedule(2, [&] { ++fired; });
    // The timer is due at 2 seconds, so it stays unfired at 1.9 and fires once at 2.0.
    kt::advance(1.9);
    EXPECT_EQ(fired, 0);
    kt::advance(0.1);
    EXPECT_EQ(fired, 1);
}
