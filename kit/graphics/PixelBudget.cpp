#include "kit/graphics/PixelBudget.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <vector>

namespace kit {
namespace {

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t count)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->bytes.size() - source->at < count)
        png_error(png, "the PNG ends early");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
}

// libpng's full interface, which hands over one row at a time, each as 8-bit RGBA.
class PNGRowReader {
public:
    explicit PNGRowReader(std::span<const std::uint8_t> bytes)
        : source_{bytes},
          png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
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
        png_read_info(png_, info_);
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

    // Each row in turn, top first; false when the data is damaged.
    bool readRows(const std::function<void(int y, const std::uint8_t* rgba)>& take)
    {
        row_.resize(std::size_t(width_) * 4);
        if (setjmp(png_jmpbuf(png_)))
            return false;
        for (int y = 0; y < height_; ++y) {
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
    bool interlaced_ = false;
    std::vector<std::uint8_t> row_;
};

// The sums of one target row's pixels over the source rows it covers. Colours are weighted by alpha,
// so that transparent pixels lend no colour to their neighbours.
class RowAverager {
public:
    RowAverager(int sourceWidth, int targetWidth)
        : column_(std::size_t(sourceWidth)), count_(std::size_t(targetWidth)), sums_(std::size_t(targetWidth) * 4)
    {
        for (int x = 0; x < sourceWidth; ++x) {
            column_[std::size_t(x)] = int(std::int64_t(x) * targetWidth / sourceWidth);
            ++count_[std::size_t(column_[std::size_t(x)])];
        }
    }

    void add(const std::uint8_t* rgba)
    {
        for (std::size_t x = 0; x < column_.size(); ++x, rgba += 4) {
            std::uint64_t* sum = &sums_[std::size_t(column_[x]) * 4];
            const std::uint64_t alpha = rgba[3];
            sum[0] += rgba[0] * alpha;
            sum[1] += rgba[1] * alpha;
            sum[2] += rgba[2] * alpha;
            sum[3] += alpha;
        }
        ++rows_;
    }

    // The averages into `out`, a target row; the sums start over.
    void emit(std::uint8_t* out)
    {
        for (std::size_t x = 0; x < count_.size(); ++x, out += 4) {
            std::uint64_t* sum = &sums_[x * 4];
            const std::uint64_t pixels = count_[x] * rows_;
            const std::uint64_t alpha = sum[3];
            for (int c = 0; c < 3; ++c)
                out[c] = std::uint8_t(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            out[3] = std::uint8_t((alpha + pixels / 2) / pixels);
            std::fill(sum, sum + 4, 0);
        }
        rows_ = 0;
    }

private:
    std::vector<int> column_; // the target column of each source column
    std::vector<std::uint64_t> count_; // source columns per target column
    std::vector<std::uint64_t> sums_;
    std::uint64_t rows_ = 0;
};

} // namespace

std::pair<int, int> sizeWithin(int width, int height, std::int64_t budget)
{
    budget = std::max<std::int64_t>(budget, 1);
    if (std::int64_t(width) * height <= budget)
        return {width, height};
    const double factor = std::sqrt(double(budget) / (double(width) * height));
    // A hair more, so that an exact fraction is not lost to rounding.
    auto part = [factor](int side) { return std::max<std::int64_t>(1, std::int64_t(side * factor + 1e-6)); };
    std::int64_t w = part(width);
    const std::int64_t h = std::min(part(height), std::max<std::int64_t>(1, budget / w));
    w = std::min(w, std::max<std::int64_t>(1, budget / h));
    return {int(w), int(h)};
}

std::optional<Image> decodePNGWithin(std::span<const std::uint8_t> bytes, std::int64_t budget)
{
    PNGRowReader png(bytes);
    if (!png.readHeader() || png.interlaced())
        return std::nullopt;
    const auto size = sizeWithin(png.width(), png.height(), budget);
    const int width = size.first, height = size.second; // Clang 14 lets no lambda capture a structured binding
    Image image(width, height, double(width) / png.width());
    RowAverager average(png.width(), width);
    std::uint8_t* out = image.data();
    const std::size_t stride = std::size_t(width) * 4;
    const bool read = png.readRows([&](int y, const std::uint8_t* row) {
        average.add(row);
        // Past the last source row of this target row: it is done.
        const auto target = [&](int sourceRow) { return std::int64_t(sourceRow) * height / png.height(); };
        if (y + 1 == png.height() || target(y + 1) != target(y))
            average.emit(out + stride * std::size_t(target(y)));
    });
    if (!read)
        return std::nullopt;
    return image;
}

} // namespace kit
