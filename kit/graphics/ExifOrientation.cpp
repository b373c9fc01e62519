/*
 * Walks a JPEG's marker segments from the start until the scan or the end of image, stepping over
 * each by its length, and hands the first APP1 segment that begins with the EXIF name to
 * orientationIn. That function reads the TIFF block's byte order and first directory through
 * Tiff's bounds-checked reads. Short data, an unknown byte order mark, a missing tag or one of the
 * wrong type all give 1.
 */
#include "kit/graphics/ExifOrientation.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace kit {
namespace {

constexpr std::uint8_t startOfScan = 0xDA, endOfImage = 0xD9, app1 = 0xE1;
constexpr std::uint16_t orientationTag = 0x0112, shortType = 3;

// The TIFF block of an EXIF segment: its byte order and bounds.
class Tiff {
public:
    Tiff(std::span<const std::uint8_t> bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // Reads a `size`-byte unsigned value at `offset` in the block's byte order, or none when it
    // would run past the end; comparing the remaining length instead of adding `offset + size`
    // keeps a huge offset from wrapping. Bytes 12 34 at offset 0 with size 2 give 0x1234
    // big-endian and 0x3412 little-endian.
    std::optional<std::uint32_t> at(std::size_t offset, int size) const
    {
        if (offset > bytes_.size() || bytes_.size() - offset < std::size_t(size))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint32_t byte = bytes_[offset + std::size_t(bigEndian_ ? i : size - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }

    std::size_t size() const { return bytes_.size(); }

private:
    std::span<const std::uint8_t> bytes_;
    bool bigEndian_;
};

// The orientation in the first directory of an EXIF segment's TIFF block.
int orientationIn(std::span<const std::uint8_t> block)
{
    if (block.size() < 8)
        return 1;
    const bool intel = block[0] == 'I' && block[1] == 'I', motorola = block[0] == 'M' && block[1] == 'M';
    if (!intel && !motorola)
        return 1;
    const Tiff tiff(block, motorola);
    const std::optional<std::uint32_t> directory = tiff.at(4, 4);
    // The directory offset counts from the block's start; an offset too near or past the end
    // leaves the entry count unread, and the answer is 1.
    const std::optional<std::uint32_t> declared = directory ? tiff.at(*directory, 2) : std::nullopt;
    if (!declared)
        return 1;
    // As many entries as the segment holds, however many the directory claims.
    const std::size_t first = std::size_t(*directory) + 2;
    // A successful count read puts `first` at most at the block's end, so the subtraction cannot
    // underflow. With a 100-byte block and the directory at 8, entries start at 10 and at most
    // (100 - 10) / 12 = 7 are read, even if the count claims 500.
    const std::size_t entries = std::min<std::size_t>(*declared, (tiff.size() - first) / 12);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = first + i * 12;
        if (tiff.at(entry, 2) != orientationTag)
            continue;
        // Every entry in the loop lies wholly inside the block, so these reads succeed. The tag
        // must be a SHORT with a non-zero count; its value then sits in the first two value bytes,
        // at entry offset 8.
        if (tiff.at(entry + 2, 2) != shortType || tiff.at(entry + 4, 4) == 0u)
            return 1;
        return int(*tiff.at(entry + 8, 2));
    }
    return 1;
}

} // namespace

int exifOrientation(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return 1;
    // Each segment is 0xFF, a marker byte, a two-byte big-endian length that counts itself, then
    // length - 2 payload bytes; `at + 4 <= size` keeps the length bytes readable.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == 0xFF) { // fill before a marker
            ++at;
            continue;
        }
        if (marker == startOfScan || marker == endOfImage)
            break;
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // A length below 2, or one that runs past the data, ends the walk. With `at` at 2 and a
        // length of 16, the payload is bytes 6..19 and `at` moves to 20.
        if (length < 2 || jpeg.size() - (at + 2) < length)
            break;
        const std::span<const std::uint8_t> segment = jpeg.subspan(at + 4, length - 2);
        // Another APP1 (XMP) may come first.
        static constexpr std::uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0};
        if (marker == app1 && segment.size() >= sizeof exif &&
            std::equal(std::begin(exif), std::end(exif), segment.begin()))
            return orientationIn(segment.subspan(sizeof exif));
        at += 2 + length;
    }
    return 1;
}

} // namespace kit
