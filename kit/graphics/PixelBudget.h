#pragma once
// Decoding within a pixel budget: the size a picture is brought down to, and a PNG read row by row
// and averaged down as it goes, so that a picture larger than its budget is never whole in memory.
#include "kit/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kit {

// The largest pixel size of width x height's shape with at most `budget` pixels, at least one each
// way; width x height itself when it is within.
std::pair<int, int> sizeWithin(int width, int height, std::int64_t budget);

// The PNG at sizeWithin its budget, each pixel the average of those it covers; the scale shrinks with
// the width. None when it cannot be read, or it is interlaced.
std::optional<Image> decodePNGWithin(std::span<const std::uint8_t> bytes, std::int64_t budget);

} // namespace kit
