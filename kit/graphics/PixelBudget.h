#pragma once
// Decoding within a pixel budget: the size a picture is brought down to, and its rows averaged down
// as they come, so that a picture larger than its budget is never whole in memory.
#include "kit/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kit {

// The longest side Cairo draws: a picture longer than this cannot be shown at all.
constexpr int largestSurfaceSide = 32767;

// The largest pixel size of width x height's shape with at most `budget` pixels; width x height itself
// when it is within. None for a shape no view can show: a side brought below a pixel, or longer than
// a surface (a 1,000,000 x 64 strip comes to 128,000 x 8 in a megapixel).
std::optional<std::pair<int, int>> sizeWithin(int width, int height, std::int64_t budget);

// The PNG at sizeWithin its budget, each pixel the average of those it covers; the scale shrinks with
// the width. An interlaced one is read only as far as the passes that hold enough of it. None when it
// cannot be read or shown.
std::optional<Image> decodePNGWithin(std::span<const std::uint8_t> bytes, std::int64_t budget);

// The JPEG at sizeWithin its budget: decoded at the smallest of the codec's scales that covers that
// size, each pixel then the average of those it covers, so that it is never shown smaller than the
// budget allows. None when it cannot be read or shown.
std::optional<Image> decodeJPEGWithin(
    std::span<const std::uint8_t> bytes, ImageOrientation orientation, std::int64_t budget);

// The columns and rows [x, x + width) x [y, y + height) of a PNG at targetWidth x targetHeight (no
// larger than the part), each pixel the average of those it covers: only the part's columns are
// kept, and the picture is read no further than the part's last row. An interlaced one's passes each
// run over the whole picture: it is read through the passes that hold at least the target's pixels
// each way, and only the part's pixels of them are kept (interlacedPartGrid). None for a part outside
// the picture, or data that does not read.
std::optional<Image> decodePNGPart(
    std::span<const std::uint8_t> bytes, int x, int y, int width, int height, int targetWidth, int targetHeight);

// The pixels an interlaced PNG's part waits in between passes, for decodePNGPart: every step-th of
// the part's rows and columns, the coarsest step that keeps at least the target's each way.
struct InterlacedGrid {
    int step, left, top, width, height; // left and top in steps from the picture's edges
};
InterlacedGrid interlacedPartGrid(int x, int y, int width, int height, int targetWidth, int targetHeight);

} // namespace kit
