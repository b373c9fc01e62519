#include "tests/support/ExifJpeg.h"

#include <libexif/exif-data.h>

#include <cstdlib>

namespace tillora::test {

std::vector<std::uint8_t> withExifOrientation(const std::vector<std::uint8_t>& jpeg, int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    exif_data_unref(exif);

    std::vector<std::uint8_t> out{0xFF, 0xD8, 0xFF, 0xE1, std::uint8_t((size + 2) >> 8), std::uint8_t(size + 2)};
    out.insert(out.end(), data, data + size);
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    std::free(data);
    return out;
}

} // namespace tillora::test
