#pragma once
// Test pictures as a camera writes them: a JPEG that carries an EXIF orientation tag.
#include <cstdint>
#include <vector>

namespace tillora::test {

// The byte order of an EXIF block: Intel's (little-endian) or Motorola's (big-endian).
enum class ExifOrder { intel, motorola };

// The JPEG with an APP1 segment, made with libexif, holding the orientation tag (1 to 8).
std::vector<std::uint8_t> withExifOrientation(
    const std::vector<std::uint8_t>& jpeg, int orientation, ExifOrder order = ExifOrder::intel);

// The JPEG with a segment of this marker and contents right after its start.
std::vector<std::uint8_t> withSegment(
    const std::vector<std::uint8_t>& jpeg, std::uint8_t marker, const std::vector<std::uint8_t>& contents);

} // namespace tillora::test
