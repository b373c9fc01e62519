#pragma once
// Real picture bytes for the image cache tests.
#include "kit/graphics/Image.h"

#include <string>

namespace kit::test {

inline constexpr Pixel red{255, 0, 0, 255};
inline constexpr Pixel blue{0, 0, 255, 255};

inline Image solid(Pixel colour, int width = 8, int height = 6)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colour);
    return image;
}

inline std::string asText(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

inline std::string pngOf(Pixel colour, int width = 8, int height = 6)
{
    return asText(solid(colour, width, height).encodePNG());
}

inline std::string jpegOf(Pixel colour, int width = 8, int height = 6)
{
    return asText(solid(colour, width, height).encodeJPEG(0.9));
}

// Noise does not compress: a PNG this size is about width * height * 4 bytes, many network reads.
inline Image noise(int width, int height)
{
    Image image(width, height);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            image.setPixel(
                x, y, Pixel{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(seed >> 8), 255});
        }
    return image;
}

inline std::string noisyPng(int width, int height)
{
    return asText(noise(width, height).encodePNG());
}

// About width * height * 1.5 bytes at this quality.
inline std::string noisyJpeg(int width, int height)
{
    return asText(noise(width, height).encodeJPEG(0.95));
}

// JPEG is lossy: near enough to the colour it was made of.
inline bool near(Pixel a, Pixel b)
{
    auto close = [](int x, int y) { return x - y < 8 && y - x < 8; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

} // namespace kit::test
