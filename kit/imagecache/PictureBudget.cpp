#include "kit/imagecache/PictureBudget.h"

#include "kit/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace kit {

PictureBudget PictureBudget::ofScreen()
{
    const Screen& screen = Screen::main();
    const Size size = screen.bounds().size;
    return {std::int64_t(size.width * screen.scale()), std::int64_t(size.height * screen.scale()), screen.scale()};
}

PictureBudget::PictureBudget(std::int64_t screenPixelWidth, std::int64_t screenPixelHeight, double scale)
    : screenWidth_(std::max<std::int64_t>(screenPixelWidth, 1)),
      screenHeight_(std::max<std::int64_t>(screenPixelHeight, 1)),
      tileSide_(largestTilePoints * std::max(scale, 1.0))
{
}

namespace {

// The picture's pixels when its shorter side fills that length (never enlarged), within the screen's.
// Each side rounded up, so that the shape brought within them still fills the length.
double filling(double side, std::int64_t width, std::int64_t height, std::int64_t screenPixels)
{
    const double fill = std::min(1.0, side / double(std::min(width, height)));
    const auto up = [](double length) { return std::ceil(length - 1e-6); };
    return std::min(up(double(width) * fill) * up(double(height) * fill), double(screenPixels));
}

} // namespace

std::int64_t PictureBudget::pixelsFor(std::int64_t width, std::int64_t height, PictureFit fit) const
{
    if (width <= 0 || height <= 0)
        return floor;
    const std::int64_t screenPixels = screenWidth_ * screenHeight_;
    if (fit == PictureFit::Tile)
        return std::max<std::int64_t>(std::int64_t(filling(tileSide_, width, height, screenPixels)), 1);
    const double tile = filling(double(screenWidth_) / 3, width, height, screenPixels);
    // Fitted: the side that meets the screen's first takes the screen's length, the other its share.
    const double fitted = std::min({1.0, double(screenWidth_) / double(width), double(screenHeight_) / double(height)});
    const double shown = std::round(double(width) * fitted) * std::round(double(height) * fitted);
    return std::max({floor, std::int64_t(shown), std::int64_t(tile)});
}

} // namespace kit
