#include "kit/graphics/JpegDecompressor.h"

#include "kit/graphics/Image.h"

#include <cstring>
#include <vector>

namespace kit {
namespace {

// Beyond its coefficients the decoder holds a few rows of the picture's width and its tables.
constexpr long ownBytes = 4L << 20;
// libjpeg's own progression has ten scans, encoders that tune theirs a couple of dozen; each scan
// goes over the whole picture again.
constexpr int maxScans = 64;

} // namespace

JpegDecompressor::JpegDecompressor(std::span<const std::uint8_t> bytes, Source source)
{
    info_.err = jpeg_std_error(&failure_.manager);
    failure_.manager.error_exit = jumpBack;
    failure_.manager.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info_);
    info_.client_data = &coefficients_;
    coefficients_.install(info_);
    if (source == Source::outside) {
        info_.mem->max_memory_to_use = Image::maxDecoderBytes + ownBytes;
        progress_.progress_monitor = stopAfterTooManyScans;
        info_.progress = &progress_;
    }
    jpeg_mem_src(&info_, bytes.data(), static_cast<unsigned long>(bytes.size()));
}

JpegDecompressor::~JpegDecompressor()
{
    jpeg_destroy_decompress(&info_);
}

bool JpegDecompressor::readSize(int& width, int& height)
{
    if (setjmp(failure_.back) || jpeg_read_header(&info_, TRUE) != JPEG_HEADER_OK)
        return false;
    headerRead_ = true;
    width = int(info_.image_width);
    height = int(info_.image_height);
    return width > 0 && height > 0 && std::int64_t(width) * height <= Image::maxPixels;
}

std::int64_t JpegDecompressor::coefficientBytes() const
{
    if (!headerRead_ || (!info_.progressive_mode && info_.comps_in_scan >= info_.num_components))
        return 0;
    std::int64_t bytes = 0;
    for (int c = 0; c < info_.num_components; ++c)
        bytes += std::int64_t(info_.comp_info[c].width_in_blocks) * info_.comp_info[c].height_in_blocks *
            std::int64_t(sizeof(JBLOCK));
    return bytes;
}

bool JpegDecompressor::start(tjscalingfactor scale, int width, int height)
{
    // libjpeg turns YCCK into CMYK, but CMYK into nothing else: that is done here, a row at a time.
    inks_ = info_.jpeg_color_space == JCS_CMYK || info_.jpeg_color_space == JCS_YCCK;
    info_.out_color_space = inks_ ? JCS_CMYK : JCS_EXT_RGBA;
    info_.scale_num = unsigned(scale.num);
    info_.scale_denom = unsigned(scale.denom);
    jpeg_calc_output_dimensions(&info_);
    if (int(info_.output_width) != width || int(info_.output_height) != height)
        return false;
    skippedScans_.install(info_);
    jpeg_start_decompress(&info_);
    return true;
}

bool JpegDecompressor::decodeInto(std::uint8_t* rgba, tjscalingfactor scale, int width, int height)
{
    int storedWidth = 0, storedHeight = 0;
    if (!headerRead_ && !readSize(storedWidth, storedHeight))
        return false;
    if (setjmp(failure_.back) || !start(scale, width, height)) // readSize's own jump target is gone
        return false;
    const std::size_t stride = std::size_t(width) * 4;
    while (info_.output_scanline < info_.output_height) {
        JSAMPROW row = rgba + stride * info_.output_scanline;
        readRow(row);
    }
    jpeg_finish_decompress(&info_);
    return true;
}

bool JpegDecompressor::decodeRows(
    tjscalingfactor scale, int width, int height, const std::function<void(const std::uint8_t* rgba)>& take)
{
    int storedWidth = 0, storedHeight = 0;
    if (!headerRead_ && !readSize(storedWidth, storedHeight))
        return false;
    std::vector<std::uint8_t> room(std::size_t(width) * 4);
    if (setjmp(failure_.back) || !start(scale, width, height))
        return false;
    while (info_.output_scanline < info_.output_height) {
        readRow(room.data());
        take(room.data());
    }
    jpeg_finish_decompress(&info_);
    return true;
}

bool JpegDecompressor::decodePartInto(std::uint8_t* rgba, tjscalingfactor scale, int x, int y, int width, int height)
{
    int storedWidth = 0, storedHeight = 0;
    if (!headerRead_ && !readSize(storedWidth, storedHeight))
        return false;
    const int scaledWidth = TJSCALED(int(info_.image_width), scale);
    const int scaledHeight = TJSCALED(int(info_.image_height), scale);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > scaledWidth || y + height > scaledHeight)
        return false;
    std::vector<std::uint8_t> row; // made before the jump target, so that a jump back still frees it
    if (setjmp(failure_.back) || !start(scale, scaledWidth, scaledHeight))
        return false;
    // The crop starts at a block's edge left of x and may run on past the part's right edge.
    JDIMENSION left = JDIMENSION(x), columns = JDIMENSION(width);
    jpeg_crop_scanline(&info_, &left, &columns);
    row.resize(std::size_t(columns) * 4);
    if (y > 0)
        jpeg_skip_scanlines(&info_, JDIMENSION(y));
    const std::size_t stride = std::size_t(width) * 4;
    for (int r = 0; r < height; ++r) {
        readRow(row.data());
        std::memcpy(rgba + stride * std::size_t(r), row.data() + std::size_t(x - int(left)) * 4, stride);
    }
    jpeg_abort_decompress(&info_);
    return true;
}

void JpegDecompressor::readRow(std::uint8_t* rgba)
{
    jpeg_read_scanlines(&info_, &rgba, 1);
    if (!inks_)
        return;
    // As browsers show them: the inks as Adobe's tools store them, inverted (255 is no ink), each
    // colour what its ink and black leave of the light.
    for (std::uint8_t* pixel = rgba; pixel < rgba + std::size_t(info_.output_width) * 4; pixel += 4) {
        const unsigned black = pixel[3];
        for (int c = 0; c < 3; ++c)
            pixel[c] = std::uint8_t((pixel[c] * black + 127) / 255);
        pixel[3] = 255;
    }
}

void JpegDecompressor::jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure*>(info->err)->back, 1);
}

void JpegDecompressor::stopAfterTooManyScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxScans)
        jumpBack(info);
}

std::optional<tjscalingfactor> smallestScaleCovering(int width, int height, double needWidth, double needHeight)
{
    auto scaled = [](int dimension, tjscalingfactor f) { return TJSCALED(dimension, f); };
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::optional<tjscalingfactor> best;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num >= f.denom || scaled(width, f) < needWidth || scaled(height, f) < needHeight)
            continue;
        if (!best || scaled(width, f) < scaled(width, *best))
            best = f;
    }
    return best;
}

} // namespace kit
