#pragma once
// Test pictures as a camera writes them: a JPEG that carries an EXIF orientation tag.
#include <cstdint>
#include <vector>

namespace tillora::test {

// The JPEG with an APP1 segment, made with libexif, holding the orientation tag (1 to 8).
std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation);

} // namespace tillora::test
