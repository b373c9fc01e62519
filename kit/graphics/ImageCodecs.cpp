// JPEG decoded through libjpeg (JpegDecompressor: its memory limit and progress hook) and encoded
// through TurboJPEG, its EXIF orientation by a reader of that tag alone (ExifOrientation); PNG decoded
// row by row (PixelBudget) and encoded through libpng's simple API, and its full one for the fast PNG.
#include "kit/graphics/Image.h"

#include "kit/graphics/ExifOrientation.h"
#include "kit/graphics/FastPNG.h"
#include "kit/graphics/JpegDecompressor.h"
#include "kit/graphics/PixelBudget.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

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

void giveToSink(png_structp png, png_bytep bytes, std::size_t count)
{
    if (!(*static_cast<const PNGSink*>(png_get_io_ptr(png)))({bytes, count}))
        png_error(png, "the PNG's bytes were refused");
}

bool sizeAllowed(std::int64_t w, std::int64_t h)
{
    return w > 0 && h > 0 && w * h <= Image::maxPixels;
}

} // namespace

// The simple API always sifts every row through each of libpng's filters and compresses at zlib's
// default level, which is most of the time of a screen's picture. Here: no filters, the fastest
// level, and a small match table: zlib sweeps the whole table every 32 KB of input, which at its
// default size costs a screen's picture more than the table's matches save.
bool writeFastPNG(const PNGSink& sink, int width, int height, const std::function<const std::uint8_t*(int y)>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, const_cast<PNGSink*>(&sink), &giveToSink, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
        PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_compression_mem_level(png, 4);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes)
{
    return decode(bytes, maxPixels);
}

Image::Header Image::readHeader(std::span<const std::uint8_t> bytes)
{
    Header header;
    int w = 0, h = 0;
    if (isJPEG(bytes)) {
        JpegDecompressor jpeg(bytes);
        if (!jpeg.readSize(w, h))
            return header;
        header.format = Header::Format::jpeg;
        header.orientation = orientationFromExif(exifOrientation(bytes));
        header.decoderBytes = jpeg.coefficientBytes();
        if (isSideways(header.orientation))
            std::swap(w, h);
        header.width = w;
        header.height = h;
    } else if (isPNG(bytes) && bytes.size() >= 24) {
        // The header chunk comes first: its width and height, big-endian, after its length and name.
        auto at = [&](std::size_t i) {
            return std::int64_t(bytes[i]) << 24 | bytes[i + 1] << 16 | bytes[i + 2] << 8 | bytes[i + 3];
        };
        header.format = Header::Format::png;
        // PNG allows at most 2^31 - 1 a side. Beyond, the header is broken, and the product of its
        // sides would not fit in the 64 bits every caller counts pixels in: it stays 0 x 0, refused.
        constexpr std::int64_t pngLongestSide = 0x7FFFFFFF;
        if (const std::int64_t width = at(16), height = at(20); width <= pngLongestSide && height <= pngLongestSide) {
            header.width = width;
            header.height = height;
        }
        header.interlaced = bytes.size() > 28 && bytes[28] != 0;
    }
    return header;
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget)
{
    return decode(bytes, readHeader(bytes), pixelBudget);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes, const Header& header, std::int64_t pixelBudget)
{
    switch (header.format) {
    case Header::Format::jpeg:
        if (header.decoderBytes > Image::maxDecoderBytes)
            return std::nullopt;
        return decodeJPEGWithin(bytes, header.orientation, pixelBudget);
    case Header::Format::png:
        if (!sizeAllowed(header.width, header.height))
            return std::nullopt;
        return decodePNGWithin(bytes, pixelBudget);
    case Header::Format::none:
        break;
    }
    return std::nullopt;
}

struct Image::Encoded {
    std::vector<std::uint8_t> bytes;
    std::once_flag decoded;
    PixelBytes pixels;
};

std::optional<Image> Image::decodeWhenUsed(std::vector<std::uint8_t> bytes)
{
    const Header header = readHeader(bytes);
    if (header.format != Header::Format::jpeg)
        return decode(bytes, header, maxPixels);
    Image image(0, 0, 1, header.orientation);
    // As stored: the header's size is upright.
    const bool sideways = isSideways(header.orientation);
    image.width_ = int(sideways ? header.height : header.width);
    image.height_ = int(sideways ? header.width : header.height);
    image.encoded_ = std::make_shared<Encoded>();
    image.encoded_->bytes = std::move(bytes);
    return image;
}

const PixelBytes& Image::rgba() const
{
    if (!encoded_)
        return pixels_;
    std::call_once(encoded_->decoded, [this] {
        // Data damaged past the header leaves the pixels it could not decode transparent.
        encoded_->pixels.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
        JpegDecompressor(encoded_->bytes, JpegDecompressor::Source::own)
            .decodeInto(encoded_->pixels.data(), {1, 1}, width_, height_);
    });
    return encoded_->pixels;
}

std::uint8_t* Image::data()
{
    if (encoded_) {
        // Changed pixels no longer match the bytes: this picture takes its own copy.
        pixels_ = rgba();
        encoded_.reset();
    }
    return pixels_.data();
}

std::optional<Image> Image::decodedAtLeast(Size uprightPixels) const
{
    if (!encoded_)
        return std::nullopt;
    const bool sideways = isSideways(orientation_);
    const double needWidth = sideways ? uprightPixels.height : uprightPixels.width;
    const double needHeight = sideways ? uprightPixels.width : uprightPixels.height;
    const std::optional<tjscalingfactor> best = smallestScaleCovering(width_, height_, needWidth, needHeight);
    if (!best)
        return std::nullopt;
    Image smaller(
        TJSCALED(width_, (*best)), TJSCALED(height_, (*best)), scale_ * best->num / best->denom, orientation_);
    if (!JpegDecompressor(encoded_->bytes, JpegDecompressor::Source::own)
             .decodeInto(smaller.data(), *best, smaller.width_, smaller.height_))
        return std::nullopt;
    return smaller;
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
    if (tjCompress2(handle, rgba().data(), width_, 0, height_, TJPF_RGBA, &jpeg, &size, TJSAMP_444, std::max(q, 1),
            TJFLAG_ACCURATEDCT) == 0)
        out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(handle);
    return out;
}

std::vector<std::uint8_t> Image::encodePNG(PNGEffort effort) const
{
    if (isEmpty())
        return {};
    if (orientation_ != ImageOrientation::Up)
        return redrawnUpright().encodePNG(effort);
    if (effort == PNGEffort::Fastest) {
        std::vector<std::uint8_t> out;
        const std::uint8_t* pixels = rgba().data();
        const std::size_t stride = std::size_t(width_) * 4;
        const bool written = writeFastPNG(
            [&](std::span<const std::uint8_t> bytes) {
                out.insert(out.end(), bytes.begin(), bytes.end());
                return true;
            },
            width_, height_, [&](int y) { return pixels + stride * std::size_t(y); });
        if (!written)
            out.clear();
        return out;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    // Compressed once into room for the largest outcome: asking for the size first compresses twice.
    // The room is left uninitialised, so only the pages written are ever touched.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    const std::unique_ptr<std::uint8_t[]> room(new std::uint8_t[size]);
    if (!png_image_write_to_memory(&png, room.get(), &size, 0, rgba().data(), 0, nullptr))
        return {};
    return {room.get(), room.get() + size};
}

} // namespace kit
