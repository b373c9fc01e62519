#pragma once
// PNGs whose image data runs on after their last row, as a hostile file's may: a few megabytes that
// inflate to gigabytes.
#include "kit/graphics/Image.h"

#include <cstdint>
#include <vector>

namespace tillora::test {

// What follows the rows in the image data.
enum class AfterRows {
    zeros, // and the stream's proper end
    damagedChunk, // as zeros, in a last chunk whose checksum is wrong: a reader that gets there refuses it
};

// A PNG of one colour whose compressed image data goes on past its last row with `zeroMegabytes` of
// zeros (about a kilobyte each), in chunks of 64 KB.
std::vector<std::uint8_t> overlongPNG(
    int width, int height, kit::Pixel colour, bool interlaced, int zeroMegabytes, AfterRows after);

} // namespace tillora::test
