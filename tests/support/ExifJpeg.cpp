/*
 * Builds test JPEGs carrying an EXIF orientation tag: libexif serializes a block holding that one
 * entry in the chosen byte order, and withSegment splices it in as an APP1 segment.
 */
#include "tests/support/ExifJpeg.h"

#include <libexif/exif-data.h>

#include <cstdlib>

namespace tillora::test {

std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation, ExifOrder order)
{
    const ExifByteOrder byteOrder = order == ExifOrder::intel ? EXIF_BYTE_ORDER_INTEL : EXIF_BYTE_ORDER_MOTOROLA;
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, byteOrder);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, byteOrder, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    exif_data_unref(exif);
    const std::vector<std::uint8_t> out = withSegment(jpeg, 0xE1, {data, data + size});
    std::free(data);
    return out;
}

std::vector<std::uint8_t> withSegment(
    const std::vector<std::uint8_t>& jpeg, std::uint8_t marker, const std::vector<std::uint8_t>& contents)
{
    // The two-byte length counts itself but not the marker, so 10 bytes of contents give 12,
    // written high byte first as 0x00 0x0C.
    const std::size_t length = contents.size() + 2;
    std::vector<std::uint8_t> out{0xFF, 0xD8, 0xFF, marker, std::uint8_t(length >> 8), std::uint8_t(length)};
    out.insert(out.end(), contents.begin(), contents.end());
    // Skips the input's own start-of-image marker, since the new header already begins with FF D8.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

} // namespace tillora::test
