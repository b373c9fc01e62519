// JPEG through TurboJPEG (EXIF orientation through libexif) and PNG through libpng's simple API.
#include "kit/graphics/Image.h"

#include <libexif/exif-data.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kit {
namespace {

bool isJPEG(std::span<const std::uint8_t> b)
{
    return b.size() > 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool isPNG(std::span<const std::uint8_t> b)
{
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() > sizeof signature && std::equal(std::begin(signature), std::end(signature), b.begin());
}

bool sizeAllowed(std::int64_t w, std::int64_t h)
{
    return w > 0 && h > 0 && w * h <= Image::maxPixels;
}

int exifOrientation(std::span<const std::uint8_t> bytes)
{
    ExifData* exif = exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size()));
    if (!exif)
        return 1;
    int value = 1;
    if (ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
        entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2)
        value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    return value;
}

std::optional<Image> decodeJPEG(std::span<const std::uint8_t> bytes)
{
    tjhandle handle = tjInitDecompress();
    if (!handle)
        return std::nullopt;
    std::optional<Image> image;
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data()); // TurboJPEG 2.1 takes non-const but only reads
    auto size = static_cast<unsigned long>(bytes.size());
    if (tjDecompressHeader3(handle, data, size, &w, &h, &subsampling, &colorspace) == 0 && sizeAllowed(w, h)) {
        Image decoded(w, h, 1, orientationFromExif(exifOrientation(bytes)));
        // A warning (say, a cut-off file) still leaves a picture, as the platform shows partial JPEGs.
        if (tjDecompress2(handle, data, size, decoded.data(), w, 0, h, TJPF_RGBA, 0) == 0 ||
            tjGetErrorCode(handle) == TJERR_WARNING)
            image = std::move(decoded);
    }
    tjDestroy(handle);
    return image;
}

std::optional<Image> decodePNG(std::span<const std::uint8_t> bytes)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    if (!sizeAllowed(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes)
{
    if (isJPEG(bytes))
        return decodeJPEG(bytes);
    if (isPNG(bytes))
        return decodePNG(bytes);
    return std::nullopt;
}

std::vector<std::uint8_t> Image::encodeJPEG(double quality) const
{
    if (isEmpty())
        return {};
    if (orientation_ != ImageOrientation::Up)
        return redrawnUpright().encodeJPEG(quality);
    int q = std::isnan(quality) ? 1 : static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    tjhandle handle = tjInitCompress();
    if (!handle)
        return {};
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (tjCompress2(handle, pixels_.data(), width_, 0, height_, TJPF_RGBA, &jpeg, &size, TJSAMP_444, std::max(q, 1),
            TJFLAG_ACCURATEDCT) == 0)
        out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

std::vector<std::uint8_t> Image::encodePNG() const
{
    if (isEmpty())
        return {};
    if (orientation_ != ImageOrientation::Up)
        return redrawnUpright().encodePNG();
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels_.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, pixels_.data(), 0, nullptr))
        return {};
    out.resize(size);
    return out;
}

} // namespace kit
