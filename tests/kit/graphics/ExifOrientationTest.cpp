// A JPEG's EXIF orientation as the header reads it: from the first EXIF segment's first directory,
// in either byte order, whatever else the file holds, and at no more cost than the file's length.
#include "kit/graphics/Image.h"
#include "tests/support/ExifJpeg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using tillora::test::ExifOrder;
using tillora::test::withExifOrientation;
using tillora::test::withSegment;

namespace {

// One directory entry as exifContents writes it: a two-byte tag and type, a four-byte count, and a
// four-byte value field that holds the value itself when it fits.
struct ExifEntry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// An EXIF segment's contents in Intel's order, its first directory at `directory` claiming `declared`
// entries and holding these.
std::vector<std::uint8_t> exifContents(
    const std::vector<ExifEntry>& entries, std::uint32_t declared, std::uint32_t directory = 8)
{
    // The payload starts with the "Exif" identifier and two zero bytes, then the TIFF header: "II"
    // for little-endian order and the magic 42. Directory offsets count from the "II", so the
    // default 8 places the directory right after the four offset bytes written next.
    std::vector<std::uint8_t> out{'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    // Writes the low `size` bytes of value, least significant first, so put(0x0112, 2) appends
    // 0x12 then 0x01, as Intel order requires.
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            out.push_back(std::uint8_t(value >> (8 * i)));
    };
    put(directory, 4);
    // The count is written as given rather than as entries.size(), so a directory can claim more
    // entries than actually follow.
    put(declared, 2);
    for (const ExifEntry& e : entries) {
        put(e.tag, 2);
        put(e.type, 2);
        put(e.count, 4);
        // A SHORT with count 1 lands in the first two bytes of the value field, so value 6 is
        // written as 06 00 00 00.
        put(e.value, 4);
    }
    put(0, 4); // no next directory
    return out;
}

// The EXIF tags for the orientation and for the pointer to the EXIF sub-directory, and the TIFF
// type codes for SHORT and LONG.
constexpr std::uint16_t orientation = 0x0112, exifDirectory = 0x8769, shortType = 3, longType = 4;

} // namespace

TEST(ImageExif, EachOrientationReadsInEitherByteOrder)
{
    const std::vector<std::uint8_t> plain = kit::Image(16, 8).encodeJPEG(0.9);
    for (const ExifOrder order : {ExifOrder::intel, ExifOrder::motorola}) {
        // EXIF orientations run from 1 to 8, and each is tried in both byte orders.
        for (int exif = 1; exif <= 8; ++exif) {
            SCOPED_TRACE(testing::Message() << exif << (order == ExifOrder::intel ? ", Intel" : ", Motorola"));
            const std::vector<std::uint8_t> bytes = withExifOrientation(plain, exif, order);
            const kit::Image::Header header = kit::Image::readHeader(bytes);
            EXPECT_EQ(header.orientation, kit::orientationFromExif(exif));
            // Values 5 to 8 turn the picture a quarter turn, so the header reports the 16 x 8
            // picture as 8 wide and 16 high.
            const bool sideways = exif >= 5;
            EXPECT_EQ(header.width, sideways ? 8 : 16);
            EXPECT_EQ(header.height, sideways ? 16 : 8);
            const std::optional<kit::Image> later = kit::Image::decodeWhenUsed(bytes);
            ASSERT_TRUE(later);
            EXPECT_EQ(later->orientation(), kit::orientationFromExif(exif));
            // The picture decoded later keeps its stored pixels unturned: the orientation travels
            // with it, and the pixel width stays the encoded 16.
            EXPECT_EQ(later->pixelWidth(), 16);
        }
    }
}

TEST(ImageExif, DamagedOrHostileDirectoriesAnswerWhatTheyHoldAndNoMore)
{
    const std::vector<std::uint8_t> plain = kit::Image(16, 8).encodeJPEG(0.9);
    // Orientation 6, which the two cases placed behind an extra segment expect to read as Right.
    const std::vector<std::uint8_t> turned = withExifOrientation(plain, 6);
    const std::string xmp = "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    const std::string comment = "scanned at the co-op";
    // Each points at the directory it is in: a reader that follows them goes round and round.
    std::vector<ExifEntry> loop(4000, ExifEntry{exifDirectory, longType, 1, 8});
    // As the 4001st entry, after 4000 that point back at their own directory, it is reached only
    // by walking the directory once, never by following those pointers.
    loop.push_back({orientation, shortType, 1, 6});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        kit::ImageOrientation orientation;
    };
    using O = kit::ImageOrientation;
    // Every damaged directory still leaves a readable JPEG, and where nothing valid is found the
    // expected orientation is Up. With 60000 entries claimed, the directory ends at the segment's
    // end, so the orientation 3 among the entries present still reads as Down. A LONG, a zero
    // count or a value of 9 all give Up.
    const Case cases[] = {
        {"after an XMP segment", withSegment(turned, 0xE1, {xmp.begin(), xmp.end()}), O::Right},
        {"after a comment", withSegment(turned, 0xFE, {comment.begin(), comment.end()}), O::Right},
        {"4000 entries pointing at their own directory, then the orientation",
            withSegment(plain, 0xE1, exifContents(loop, 4001)), O::Right},
        {"more entries claimed than the segment holds, the orientation among those it holds",
            withSegment(plain, 0xE1, exifContents({{orientation, shortType, 1, 3}}, 60000)), O::Down},
        {"more entries claimed than the segment holds, no orientation",
            withSegment(plain, 0xE1, exifContents({{exifDirectory, longType, 1, 8}}, 60000)), O::Up},
        {"a directory past the segment's end",
            withSegment(plain, 0xE1, exifContents({{orientation, shortType, 1, 6}}, 1, 60000)), O::Up},
        {"the orientation as a LONG", withSegment(plain, 0xE1, exifContents({{orientation, longType, 1, 6}}, 1)),
            O::Up},
        {"the orientation with no value", withSegment(plain, 0xE1, exifContents({{orientation, shortType, 0, 6}}, 1)),
            O::Up},
        {"an orientation no camera writes", withSegment(plain, 0xE1, exifContents({{orientation, shortType, 1, 9}}, 1)),
            O::Up},
        {"no byte order", withSegment(plain, 0xE1, {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 42, 0, 8, 0, 0, 0}), O::Up},
        {"cut before its directory", withSegment(plain, 0xE1, {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8}), O::Up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kit::Image::Header header = kit::Image::readHeader(c.bytes);
        // Bad EXIF must not cost the header itself: the file is still recognised as a JPEG.
        ASSERT_EQ(header.format, kit::Image::Header::Format::jpeg);
        EXPECT_EQ(header.orientation, c.orientation);
    }
}
