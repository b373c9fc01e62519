#include "kit/graphics/PixelBudget.h"

#include "kit/graphics/JpegDecompressor.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kit {
namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    // Where libpng stood as the last row wanted began. Once it has moved on, the row is whole and
    // libpng would go on inflating whatever image data follows, however much: it is stopped there.
    std::optional<std::pair<png_uint_32, png_byte>> lastRowAt;
    bool rowsDone = false;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->lastRowAt &&
        *source->lastRowAt != std::pair{png_get_current_row_number(png), png_get_current_pass_number(png)}) {
        source->rowsDone = true;
        png_error(png, "the rows are read");
    }
    if (source->bytes.size() - source->at < count)
        png_error(png, "the PNG ends early");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

// libpng's errors jump back to the reader without a word; its warnings (a damaged ancillary chunk)
// are of no use to anyone here.
[[noreturn]] void stop(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignore(png_structp, png_const_charp)
{
}

// libpng's full interface, which hands over one row at a time, each as 8-bit RGBA.
class PNGRowReader {
public:
    explicit PNGRowReader(std::span<const std::uint8_t> bytes)
        : source_{bytes},
          png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &stop, &ignore)),
          info_(png_ ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PNGRowReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PNGRowReader(const PNGRowReader&) = delete;
    PNGRowReader& operator=(const PNGRowReader&) = delete;

    bool readHeader()
    {
        if (!info_ || setjmp(png_jmpbuf(png_)))
            return false;
        png_set_read_fn(png_, &source_, &readFromMemory);
        // The image data's checksum comes after its last row, where reading stops: summing every
        // byte inflated for it is time lost.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_read_info(png_, info_);
        pixelBits_ = int(png_get_bit_depth(png_, info_)) * int(png_get_channels(png_, info_));
        png_set_expand(png_);
        png_set_strip_16(png_);
        png_set_gray_to_rgb(png_);
        png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png_, info_);
        width_ = int(png_get_image_width(png_, info_));
        height_ = int(png_get_image_height(png_, info_));
        interlaced_ = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
        return png_get_rowbytes(png_, info_) == std::size_t(width_) * 4;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool interlaced() const { return interlaced_; }

    // What the image data inflates to as far as readRows reads it with that many passes: each row's
    // bytes as stored, and its filter's byte.
    std::int64_t inflatedBytes(int passes) const
    {
        std::int64_t bytes = 0;
        for (int pass = 0; pass < (interlaced_ ? passes : 1); ++pass) {
            const std::int64_t columns = interlaced_ ? PNG_PASS_COLS(png_uint_32(width_), pass) : width_;
            const std::int64_t rows = interlaced_ ? PNG_PASS_ROWS(png_uint_32(height_), pass) : height_;
            if (columns > 0)
                bytes += rows * (1 + (columns * pixelBits_ + 7) / 8);
        }
        return bytes;
    }

    // The rows of Adam7's first `passes` passes in turn, top first in each, a pass's row holding only
    // that pass's pixels; the picture's own rows when it is not interlaced. Nothing after the last of
    // them is read. False when the data is damaged.
    bool readRows(int passes, const std::function<void(int pass, int y, const std::uint8_t* rgba)>& take)
    {
        row_.resize(std::size_t(width_) * 4);
        std::vector<std::pair<int, int>> plan; // each pass's number and rows
        for (int pass = 0; pass < (interlaced_ ? passes : 1); ++pass) {
            // libpng skips the passes a small picture leaves empty.
            const int columns = interlaced_ ? int(PNG_PASS_COLS(png_uint_32(width_), pass)) : width_;
            const int rows = columns == 0 ? 0 : interlaced_ ? int(PNG_PASS_ROWS(png_uint_32(height_), pass)) : height_;
            if (rows > 0)
                plan.emplace_back(pass, rows);
        }
        if (setjmp(png_jmpbuf(png_))) {
            // Stopped after the last row, which libpng had put in place by then.
            if (source_.rowsDone)
                take(plan.back().first, plan.back().second - 1, row_.data());
            return source_.rowsDone;
        }
        for (const auto& [pass, rows] : plan) {
            for (int y = 0; y < rows; ++y) {
                if (pass == plan.back().first && y == rows - 1)
                    source_.lastRowAt = {png_get_current_row_number(png_), png_get_current_pass_number(png_)};
                png_read_row(png_, row_.data(), nullptr);
                take(pass, y, row_.data());
            }
        }
        return true;
    }

    // The first `count` rows of a picture that is not interlaced, top first; the rest stay unread.
    bool readFirstRows(int count, const std::function<void(int y, const std::uint8_t* rgba)>& take)
    {
        row_.resize(std::size_t(width_) * 4);
        if (interlaced_ || count > height_)
            return false;
        if (setjmp(png_jmpbuf(png_)))
            return false;
        for (int y = 0; y < count; ++y) {
            png_read_row(png_, row_.data(), nullptr);
            take(y, row_.data());
        }
        return true;
    }

private:
    Source source_;
    png_structp png_;
    png_infop info_;
    int width_ = 0;
    int height_ = 0;
    int pixelBits_ = 0; // as stored
    bool interlaced_ = false;
    std::vector<std::uint8_t> row_;
};

// The sums of one target row's pixels over the source rows it covers. Colours are weighted by alpha,
// so that transparent pixels lend no colour to their neighbours; an opaque source (a JPEG's) is summed
// as it is, which comes to the same averages for a fraction of the work.
class RowAverager {
public:
    RowAverager(int sourceWidth, int targetWidth, bool opaque)
        : column_(std::size_t(sourceWidth)),
          count_(std::size_t(targetWidth)),
          sums_(std::size_t(targetWidth) * 4),
          opaque_(opaque)
    {
        for (int x = 0; x < sourceWidth; ++x) {
            column_[std::size_t(x)] = int(std::int64_t(x) * targetWidth / sourceWidth);
            ++count_[std::size_t(column_[std::size_t(x)])];
        }
    }

    void add(const std::uint8_t* rgba)
    {
        if (opaque_) {
            for (std::size_t x = 0; x < column_.size(); ++x, rgba += 4) {
                std::uint64_t* sum = &sums_[std::size_t(column_[x]) * 4];
                sum[0] += rgba[0];
                sum[1] += rgba[1];
                sum[2] += rgba[2];
            }
        } else {
            for (std::size_t x = 0; x < column_.size(); ++x, rgba += 4) {
                std::uint64_t* sum = &sums_[std::size_t(column_[x]) * 4];
                const std::uint64_t alpha = rgba[3];
                sum[0] += rgba[0] * alpha;
                sum[1] += rgba[1] * alpha;
                sum[2] += rgba[2] * alpha;
                sum[3] += alpha;
            }
        }
        ++rows_;
    }

    // The averages into `out`, a target row; the sums start over.
    void emit(std::uint8_t* out)
    {
        for (std::size_t x = 0; x < count_.size(); ++x, out += 4) {
            std::uint64_t* sum = &sums_[x * 4];
            const std::uint64_t pixels = count_[x] * rows_;
            if (opaque_) {
                for (int c = 0; c < 3; ++c)
                    out[c] = rounded(sum[c], pixels);
                out[3] = 255;
            } else {
                const std::uint64_t alpha = sum[3];
                for (int c = 0; c < 3; ++c)
                    out[c] = alpha ? rounded(sum[c], alpha) : 0;
                out[3] = rounded(alpha, pixels);
            }
            std::fill(sum, sum + 4, 0);
        }
        rows_ = 0;
    }

private:
    // sum / count to the nearest, for an average of 8-bit values. In doubles: 64-bit integer
    // divisions took most of the averaging's time. With the quotient below 256 and the count below
    // 2^45, a double's rounding cannot carry it across a whole number, so truncating it gives the
    // integer result.
    static std::uint8_t rounded(std::uint64_t sum, std::uint64_t count)
    {
        return std::uint8_t(double(sum + count / 2) / double(count));
    }

    std::vector<int> column_; // the target column of each source column
    std::vector<std::uint64_t> count_; // source columns per target column
    std::vector<std::uint64_t> sums_;
    bool opaque_;
    std::uint64_t rows_ = 0;
};

// A picture of sourceWidth x sourceHeight brought down to `target`'s size as its rows come, top first.
class RowShrinker {
public:
    RowShrinker(int sourceWidth, int sourceHeight, Image& target, bool opaque = false)
        : average_(sourceWidth, target.pixelWidth(), opaque), sourceHeight_(sourceHeight), target_(target)
    {
    }

    void add(const std::uint8_t* rgba)
    {
        average_.add(rgba);
        // Past the last source row of this target row: it is done.
        const auto targetRow = [this](int sourceRow) {
            return std::int64_t(sourceRow) * target_.pixelHeight() / sourceHeight_;
        };
        if (y_ + 1 == sourceHeight_ || targetRow(y_ + 1) != targetRow(y_))
            average_.emit(target_.data() + std::size_t(target_.pixelWidth()) * 4 * std::size_t(targetRow(y_)));
        ++y_;
    }

private:
    RowAverager average_;
    int sourceHeight_;
    Image& target_;
    int y_ = 0;
};

int shrunk(int side, int step)
{
    return (side + step - 1) / step;
}

// Adam7's first 1, 3, 5 and 7 passes hold the pixels of every eighth, fourth, second and every row
// and column: the finest of those whose pixels stay within twice the target's, as they wait between
// passes. The first pass alone never waits.
int finestStepNear(int width, int height, std::int64_t targetPixels)
{
    int step = 1;
    while (step < 8 && std::int64_t(shrunk(width, step)) * shrunk(height, step) > 2 * targetPixels)
        step *= 2;
    return step;
}

int passesFor(int step)
{
    return step == 8 ? 1 : step == 4 ? 3 : step == 2 ? 5 : 7;
}

// The pixels of the first `passes` passes that fall on the grid, each in its place there; the grid
// holds grid.width x grid.height pixels, a row after the other.
bool readPassesIntoGrid(PNGRowReader& png, int passes, const InterlacedGrid& grid, std::uint8_t* pixels)
{
    return png.readRows(passes, [&](int pass, int passRow, const std::uint8_t* row) {
        const int gridRow = int(PNG_ROW_FROM_PASS_ROW(png_uint_32(passRow), pass)) / grid.step - grid.top;
        if (gridRow < 0 || gridRow >= grid.height)
            return;
        std::uint8_t* out = pixels + std::size_t(gridRow) * std::size_t(grid.width) * 4;
        const auto columns = PNG_PASS_COLS(png_uint_32(png.width()), pass);
        for (png_uint_32 column = 0; column < columns; ++column) {
            const int gridColumn = int(PNG_COL_FROM_PASS_COL(column, pass)) / grid.step - grid.left;
            if (gridColumn >= 0 && gridColumn < grid.width)
                std::memcpy(out + std::size_t(gridColumn) * 4, row + std::size_t(column) * 4, 4);
        }
    });
}

} // namespace

std::optional<std::pair<int, int>> sizeWithin(int width, int height, std::int64_t budget)
{
    budget = std::max<std::int64_t>(budget, 1);
    std::int64_t w = width, h = height;
    if (w * h > budget) {
        const double factor = std::sqrt(double(budget) / (double(width) * height));
        // A hair more, so that an exact fraction is not lost to rounding.
        const double exactWidth = width * factor + 1e-6, exactHeight = height * factor + 1e-6;
        if (exactWidth < 1 || exactHeight < 1)
            return std::nullopt;
        w = std::int64_t(exactWidth);
        h = std::min(std::int64_t(exactHeight), budget / w);
        w = std::min(w, budget / h);
    }
    if (w < 1 || h < 1 || w > largestSurfaceSide || h > largestSurfaceSide)
        return std::nullopt;
    return std::pair{int(w), int(h)};
}

std::optional<Image> decodePNGWithin(std::span<const std::uint8_t> bytes, std::int64_t budget)
{
    PNGRowReader png(bytes);
    if (!png.readHeader())
        return std::nullopt;
    const auto size = sizeWithin(png.width(), png.height(), budget);
    if (!size)
        return std::nullopt;
    const int step =
        png.interlaced() ? finestStepNear(png.width(), png.height(), std::int64_t(size->first) * size->second) : 1;
    const int gridWidth = shrunk(png.width(), step), gridHeight = shrunk(png.height(), step);
    // A pass that falls short of the target is shown as it is, a little below the budget.
    if (png.inflatedBytes(png.interlaced() ? passesFor(step) : 1) > Image::maxInflatedBytes)
        return std::nullopt;
    const bool gridWithin = gridWidth <= size->first && gridHeight <= size->second;
    const int width = gridWithin ? gridWidth : size->first, height = gridWithin ? gridHeight : size->second;
    Image image(width, height, double(width) / png.width());
    RowShrinker shrink(gridWidth, gridHeight, image);
    if (!png.interlaced() || step == 8) {
        // Rows in order: the picture's own, or its first pass's, which is the picture at an eighth;
        // as they are when they are within the target.
        const std::size_t stride = std::size_t(width) * 4;
        const bool read = png.readRows(1, [&](int, int y, const std::uint8_t* row) {
            if (gridWithin)
                std::memcpy(image.data() + stride * std::size_t(y), row, stride);
            else
                shrink.add(row);
        });
        if (!read)
            return std::nullopt;
        return image;
    }
    // Each pass fills in between the ones before, so the pixels wait in a grid of at most twice the
    // target's pixels: the picture itself when the grid is within the target.
    std::vector<std::uint8_t> room(gridWithin ? 0 : std::size_t(gridWidth) * std::size_t(gridHeight) * 4);
    std::uint8_t* grid = gridWithin ? image.data() : room.data();
    if (!readPassesIntoGrid(png, passesFor(step), InterlacedGrid{step, 0, 0, gridWidth, gridHeight}, grid))
        return std::nullopt;
    if (!gridWithin)
        for (int y = 0; y < gridHeight; ++y)
            shrink.add(grid + std::size_t(y) * gridWidth * 4);
    return image;
}

std::optional<Image> decodeJPEGWithin(
    std::span<const std::uint8_t> bytes, ImageOrientation orientation, std::int64_t budget)
{
    JpegDecompressor jpeg(bytes);
    int width = 0, height = 0;
    if (!jpeg.readSize(width, height))
        return std::nullopt;
    const auto size = sizeWithin(width, height, budget);
    if (!size)
        return std::nullopt;
    const auto [targetWidth, targetHeight] = *size;
    const tjscalingfactor scale =
        smallestScaleCovering(width, height, targetWidth, targetHeight).value_or(tjscalingfactor{1, 1});
    const int scaledWidth = TJSCALED(width, scale), scaledHeight = TJSCALED(height, scale);
    // Every row is written, or the picture dropped: a cut-off file's missing rows come out grey.
    Image image = Image::unfilled(targetWidth, targetHeight, double(targetWidth) / width, orientation);
    if (scaledWidth == targetWidth && scaledHeight == targetHeight)
        return jpeg.decodeInto(image.data(), scale, scaledWidth, scaledHeight) ? std::optional(std::move(image))
                                                                               : std::nullopt;
    RowShrinker shrink(scaledWidth, scaledHeight, image, /* opaque: a JPEG has no alpha */ true);
    if (!jpeg.decodeRows(scale, scaledWidth, scaledHeight, [&](const std::uint8_t* row) { shrink.add(row); }))
        return std::nullopt;
    return image;
}

InterlacedGrid interlacedPartGrid(int x, int y, int width, int height, int targetWidth, int targetHeight)
{
    InterlacedGrid grid{};
    for (int step = 8; step >= 1; step /= 2) {
        grid = {step, x / step, y / step, 0, 0};
        grid.width = (x + width - 1) / step - grid.left + 1;
        grid.height = (y + height - 1) / step - grid.top + 1;
        if (grid.width >= targetWidth && grid.height >= targetHeight)
            break;
    }
    return grid;
}

namespace {

// The grid's pixels from the passes that hold them, brought down into the image. Each grid pixel
// stands for the step x step pixels from it, so the part's edges go to the step's: less than one of
// the target's pixels.
bool readInterlacedPart(PNGRowReader& png, int x, int y, int width, int height, Image& image)
{
    const InterlacedGrid grid = interlacedPartGrid(x, y, width, height, image.pixelWidth(), image.pixelHeight());
    const int passes = passesFor(grid.step);
    if (png.inflatedBytes(passes) > Image::maxInflatedBytes)
        return false;
    std::vector<std::uint8_t> pixels(std::size_t(grid.width) * std::size_t(grid.height) * 4);
    if (!readPassesIntoGrid(png, passes, grid, pixels.data()))
        return false;
    RowShrinker shrink(grid.width, grid.height, image);
    for (int row = 0; row < grid.height; ++row)
        shrink.add(pixels.data() + std::size_t(row) * std::size_t(grid.width) * 4);
    return true;
}

} // namespace

std::optional<Image> decodePNGPart(
    std::span<const std::uint8_t> bytes, int x, int y, int width, int height, int targetWidth, int targetHeight)
{
    PNGRowReader png(bytes);
    if (!png.readHeader() || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > png.width() ||
        y + height > png.height() || targetWidth <= 0 || targetHeight <= 0 || targetWidth > width ||
        targetHeight > height)
        return std::nullopt;
    Image image(targetWidth, targetHeight);
    if (png.interlaced())
        return readInterlacedPart(png, x, y, width, height, image) ? std::optional(std::move(image)) : std::nullopt;
    RowShrinker shrink(width, height, image);
    const bool read = png.readFirstRows(y + height, [&](int row, const std::uint8_t* rgba) {
        if (row >= y)
            shrink.add(rgba + std::size_t(x) * 4);
    });
    if (!read)
        return std::nullopt;
    return image;
}

} // namespace kit
