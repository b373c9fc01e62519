#pragma once
// Small helpers of the view tests.
#include "kit/graphics/Image.h"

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

} // namespace kit::test
