#include "kit/imagecache/PictureBudget.h"

#include "kit/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace kit {

PictureBudget PictureBudget::ofScreen()
{
    const Screen& screen = Screen::main();
    const Size size = screen.bounds().size;
    return {std::int64_t(size.width * screen.scale()), std::int64_t(size.height * screen.scale())};
}

PictureBudget::PictureBudget(std::int64_t screenPixelWidth, std::int64_t screenPixelHeight)
    : screenWidth_(std::max<std::int64_t>(screenPixelWidth, 1)),
      screenHeight_(std::max<std::int64_t>(screenPixelHeight, 1))
{
}

std::int64_t PictureBudget::pixelsFor(std::int64_t width, std::int64_t height) const
{
    if (width <= 0 || height <= 0)
        return floor;
    // Fitted: the side that meets the screen's first takes the screen's length, the other its share.
    const double fit = std::min({1.0, double(screenWidth_) / double(width), double(screenHeight_) / double(height)});
    const double shown = std::round(double(width) * fit) * std::round(double(height) * fit);
    const double fill = std::min(1.0, double(screenWidth_) / 3 / double(std::min(width, height)));
    const double tile = std::min(std::round(double(width) * fill) * std::round(double(height) * fill),
        double(screenWidth_) * double(screenHeight_));
    return std::max({floor, std::int64_t(shown), std::int64_t(tile)});
}

} // namespace kit
