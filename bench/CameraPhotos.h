#pragma once
// Camera photos in the simulated photo library, as a phone's camera writes them.
#include <filesystem>

namespace bench {

// A camera's 4032 x 3024 JPEG: smooth light with fine grain, so the codec has real work. Seeds
// give different pictures.
void saveCameraJpeg(const std::filesystem::path& file, int seed);
// `count` camera photos in the folder, IMG_1000.jpg on, oldest first (a few pictures, repeated).
void saveCameraPhotos(const std::filesystem::path& folder, int count);

} // namespace bench
