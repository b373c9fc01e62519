/*
 * Writes camera-sized JPEGs into a folder. saveCameraJpeg draws a smooth gradient with per-pixel
 * grain and encodes it. saveCameraPhotos encodes only the first four files and copies the rest
 * from them, since each encode is slow.
 */
#include "CameraPhotos.h"

#include "kit/graphics/Image.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

namespace bench {

void saveCameraJpeg(const std::filesystem::path& file, int seed)
{
    kit::Image image(4032, 3024);
    std::uint8_t* pixel = image.data();
    // A 32-bit xorshift generator whose start differs by seed; its low five bits give grain from
    // -16 to 15, added to every colour channel.
    std::uint32_t noise = 2463534242u + std::uint32_t(seed);
    for (int y = 0; y < 3024; ++y) {
        for (int x = 0; x < 4032; ++x, pixel += 4) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise & 31) - 16;
            // The clamp keeps each channel within 0 to 255: for x = 4031, seed 3 and grain 15 the
            // red sum is 60 + 125 + 60 + 15 = 260, stored as 255.
            pixel[0] = std::uint8_t(std::clamp(60 + x / 32 + seed * 20 + grain, 0, 255));
            pixel[1] = std::uint8_t(std::clamp(120 + y / 24 + grain, 0, 255));
            pixel[2] = std::uint8_t(std::clamp(40 + (x + y) / 64 + grain, 0, 255));
            pixel[3] = 255;
        }
    }
    const auto bytes = image.encodeJPEG(0.92);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void saveCameraPhotos(const std::filesystem::path& folder, int count)
{
    constexpr int kDifferent = 4; // making one takes a good part of a second
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        const auto file = folder / ("IMG_" + std::to_string(1000 + i) + ".jpg");
        // Later files copy file i % 4, so IMG_1005 repeats IMG_1001.
        if (i < kDifferent)
            saveCameraJpeg(file, i);
        else
            std::filesystem::copy_file(folder / ("IMG_" + std::to_string(1000 + i % kDifferent) + ".jpg"), file);
    }
}

} // namespace bench
