#pragma once
// JPEGs laid out in scans as progressive encoders write them, or as a hostile file might, made
// without ever holding a large picture's pixels or coefficients here.
#include <cstdint>
#include <vector>

namespace tillora::test {

enum class Scans {
    Progressive, // libjpeg's usual progression: ten scans
    EveryBitApart, // each coefficient of each component, one bit a scan: about two thousand scans
};

// Colour, 4:2:0 as phone cameras write it, a soft gradient; compressed a row at a time.
std::vector<std::uint8_t> gradientJPEG(int width, int height, Scans scans);

// A progressive colour (4:4:4) JPEG with all its data: one scan of the blocks' average colours, every
// block mid-grey, a bit a block. An 8000 x 8000 one is a few hundred kilobytes.
std::vector<std::uint8_t> greyProgressiveJPEG(int width, int height);

} // namespace tillora::test
