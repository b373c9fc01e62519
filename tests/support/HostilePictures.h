#pragma once
// Pictures whose headers claim far more pixels than a phone can hold, in few bytes.
#include "kit/graphics/Image.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tillora::test {

// A PNG in four quarters: top left, top right, bottom left, bottom right. It is written row by row,
// so an 8000 x 8000 one (a few hundred kilobytes) is never whole in memory here.
std::vector<std::uint8_t> quartersPNG(
    int width, int height, const std::array<kit::Pixel, 4>& quarters, bool interlaced = false);

// libpng's colour type, 8 or 16 bits a sample, and whether its rows come in Adam7's seven passes.
struct PNGKind {
    int colorType;
    int bitDepth;
    bool interlaced;
};

// A PNG whose pixel at x, y is at(x, y): grey takes its red, a palette the colours as they are met (at
// most 256, opaque), 16 bits each byte twice.
std::vector<std::uint8_t> drawnPNG(int width, int height, PNGKind kind, const std::function<kit::Pixel(int, int)>& at);

// The PNG with a header that claims width x height; its data ends long before.
std::vector<std::uint8_t> withDeclaredPNGSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height);

// The offset of a JPEG's first segment with this marker, or 0.
std::size_t findSegment(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker);

// The JPEG with a header that claims width x height (each below 65536); its data ends long before.
std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> jpeg, int width, int height);

} // namespace tillora::test
