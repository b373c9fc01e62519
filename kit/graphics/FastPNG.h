#pragma once
// The fast PNG of Image::encodePNG, written from rows handed over one at a time, so that a surface's
// picture need not be copied whole into straight RGBA first.
#include <cstdint>
#include <functional>
#include <span>

namespace kit {

// Takes the file's bytes as they are made; false stops the writing.
using PNGSink = std::function<bool(std::span<const std::uint8_t> bytes)>;

// `row(y)` gives row y, top first, as width x 4 straight RGBA bytes that stay valid until the next
// call. False when libpng fails or the sink refuses bytes; the sink then has part of a file.
bool writeFastPNG(const PNGSink& sink, int width, int height, const std::function<const std::uint8_t*(int y)>& row);

} // namespace kit
