#pragma once
// Small helpers of the view tests.
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/ui/Window.h"

#include <memory>

namespace kit::test {

// The pixel under a point given in points.
inline Pixel at(const Image& image, double x, double y)
{
    return image.pixel(int(x * image.scale()), int(y * image.scale()));
}

inline constexpr Pixel redPixel{255, 0, 0, 255};
inline constexpr Pixel bluePixel{0, 0, 255, 255};
inline constexpr Pixel greenPixel{0, 255, 0, 255};
inline constexpr Pixel whitePixel{255, 255, 255, 255};
inline constexpr Pixel clearPixel{0, 0, 0, 0};

// A shown window of 320 x 480 points on a manual clock.
struct WindowFixture {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    WindowFixture()
    {
        RunLoop::main().useManualClock(1'000'000);
        window->makeKeyAndVisible();
    }
};

} // namespace kit::test
