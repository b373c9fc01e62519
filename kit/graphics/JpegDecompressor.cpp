#include "kit/graphics/JpegDecompressor.h"

#include "kit/graphics/Image.h"

#include <cstring>
#include <vector>

namespace kit {
namespace {

// Bounds on what the decoder itself holds. A progressive or multi-scan picture keeps every
// coefficient until its last scan, whatever scale it is decoded at: 6 bytes a pixel at most. 48 MB is
// a 16 MP phone photo in 4:2:0 (46 MB) or a 12 MP one in 4:2:2 (47 MB); only one or two pictures
// beyond the screen's budget are decoded at once, so this is the most it adds to a screen's peak.
constexpr long maxDecoderBytes = 48L << 20;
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
    if (source == Source::outside) {
        info_.mem->max_memory_to_use = maxDecoderBytes;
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

bool JpegDecompressor::decodeInto(std::uint8_t* rgba, tjscalingfactor scale, int width, int height)
{
    int storedWidth = 0, storedHeight = 0;
    if (!headerRead_ && !readSize(storedWidth, storedHeight))
        return false;
    if (setjmp(failure_.back)) // after readSize, whose own jump target is gone once it returns
        return false;
    info_.out_color_space = JCS_EXT_RGBA;
    info_.scale_num = unsigned(scale.num);
    info_.scale_denom = unsigned(scale.denom);
    jpeg_calc_output_dimensions(&info_);
    if (int(info_.output_width) != width || int(info_.output_height) != height)
        return false;
    jpeg_start_decompress(&info_);
    const std::size_t stride = std::size_t(width) * 4;
    while (info_.output_scanline < info_.output_height) {
        JSAMPROW row = rgba + stride * info_.output_scanline;
        jpeg_read_scanlines(&info_, &row, 1);
    }
    jpeg_finish_decompress(&info_);
    return true;
}

bool JpegDecompressor::decodePartInto(std::uint8_t* rgba, tjscalingfactor scale, int x, int y, int width, int height)
{
    int storedWidth = 0, storedHeight = 0;
    if (!headerRead_ && !readSize(storedWidth, storedHeight))
        return false;
    std::vector<std::uint8_t> row; // made before the jump target, so that a jump back still frees it
    if (setjmp(failure_.back))
        return false;
    info_.out_color_space = JCS_EXT_RGBA;
    info_.scale_num = unsigned(scale.num);
    info_.scale_denom = unsigned(scale.denom);
    jpeg_calc_output_dimensions(&info_);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > int(info_.output_width) ||
        y + height > int(info_.output_height))
        return false;
    jpeg_start_decompress(&info_);
    // The crop starts at a block's edge left of x and may run on past the part's right edge.
    JDIMENSION left = JDIMENSION(x), columns = JDIMENSION(width);
    jpeg_crop_scanline(&info_, &left, &columns);
    row.resize(std::size_t(columns) * 4);
    if (y > 0)
        jpeg_skip_scanlines(&info_, JDIMENSION(y));
    const std::size_t stride = std::size_t(width) * 4;
    for (int r = 0; r < height; ++r) {
        JSAMPROW out = row.data();
        jpeg_read_scanlines(&info_, &out, 1);
        std::memcpy(rgba + stride * std::size_t(r), row.data() + std::size_t(x - int(left)) * 4, stride);
    }
    jpeg_abort_decompress(&info_);
    return true;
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

std::optional<tjscalingfactor> largestScaleWithin(int width, int height, int maxWidth, int maxHeight)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    std::optional<tjscalingfactor> best;
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (TJSCALED(width, f) > maxWidth || TJSCALED(height, f) > maxHeight)
            continue;
        if (!best || TJSCALED(width, f) > TJSCALED(width, (*best)))
            best = f;
    }
    return best;
}

} // namespace kit
