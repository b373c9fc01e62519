#pragma once
// The fast PNG of Image::encodePNG, written from rows handed over one at a time, so that a surface's
// picture need not be copied whole into straight RGBA first.
#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

// `row(y)` gives row y, top first, as width x 4 straight RGBA bytes that stay valid until the next
// call. False when libpng fails; `out` then holds part of a file.
bool writeFastPNG(
    std::vector<std::uint8_t>& out, int width, int height, const std::function<const std::uint8_t*(int y)>& row);

} // namespace kit
