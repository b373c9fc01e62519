#pragma once
// JPEGs laid out in scans as encoders write them, or as a hostile file might, made without ever
// holding a large picture's pixels here.
#include <array>
#include <cstdint>
#include <vector>

namespace tillora::test {

enum class Scans {
    Baseline, // one pass, streamed
    Progressive, // libjpeg's usual progression: ten scans
    SplitDetail, // each component's detail first in two bands, the first reaching past a 3 x 3 corner
    EveryBitApart, // each coefficient of each component, one bit a scan: about two thousand scans
};

// Colour subsampled 4:2:0 as phone cameras write it, or not at all (4:4:4) as image editors do at high
// quality.
enum class Sampling { s420, s444 };

// A soft gradient, red from left to right and green from top to bottom; compressed a row at a time.
std::vector<std::uint8_t> gradientJPEG(int width, int height, Scans scans, Sampling sampling = Sampling::s420);

// Colour stripes a few pixels wide, across and down: every block of every component has detail
// beyond its average. Saved baseline and progressive, the same coefficients.
std::vector<std::uint8_t> stripedJPEG(int width, int height, Scans scans, Sampling sampling = Sampling::s420);

// Noise on the left half, most coefficients of its blocks not zero, and one flat colour on the right,
// whose blocks are all zero but their average; at high quality. With a restart marker every that many
// rows of blocks, as some cameras write, when asked.
std::vector<std::uint8_t> noisyJPEG(int width, int height, Scans scans, Sampling sampling, int restartRows = 0);

// Four inks, as print and layout tools write them, every pixel the same: `stored` as the file keeps
// it, inverted as Adobe's tools keep it (255 is no ink), with Adobe's marker; as YCCK when asked.
std::vector<std::uint8_t> inkJPEG(int width, int height, std::array<std::uint8_t, 4> stored, bool ycck);

// A progressive colour (4:4:4) JPEG with all its data: one scan of the blocks' average colours, every
// block mid-grey, a bit a block. An 8000 x 8000 one is a few hundred kilobytes.
std::vector<std::uint8_t> greyProgressiveJPEG(int width, int height);

} // namespace tillora::test
