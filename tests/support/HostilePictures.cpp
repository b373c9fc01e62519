#include "tests/support/HostilePictures.h"

#include <png.h>

#include <stdexcept>

namespace tillora::test {
namespace {

void append(png_structp png, png_bytep bytes, std::size_t count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

std::vector<std::uint8_t> rowOf(int width, kit::Pixel left, kit::Pixel right)
{
    std::vector<std::uint8_t> row;
    row.reserve(std::size_t(width) * 4);
    for (int x = 0; x < width; ++x) {
        const kit::Pixel p = x < width / 2 ? left : right;
        row.insert(row.end(), {p.red, p.green, p.blue, p.alpha});
    }
    return row;
}

} // namespace

std::vector<std::uint8_t> quartersPNG(int width, int height, const std::array<kit::Pixel, 4>& quarters, bool interlaced)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, &append, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
        interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    const std::vector<std::uint8_t> top = rowOf(width, quarters[0], quarters[1]);
    const std::vector<std::uint8_t> bottom = rowOf(width, quarters[2], quarters[3]);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, (y < height / 2 ? top : bottom).data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::size_t findSegment(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker)
{
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        if (jpeg[i] != 0xFF)
            return 0;
        if (jpeg[i + 1] == marker)
            return i;
        i += 2 + ((std::size_t(jpeg[i + 2]) << 8) | jpeg[i + 3]);
    }
    return 0;
}

std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    const std::size_t sof = findSegment(jpeg, 0xC0);
    if (sof == 0)
        throw std::runtime_error("the test JPEG has no baseline frame header");
    jpeg[sof + 5] = std::uint8_t(height >> 8);
    jpeg[sof + 6] = std::uint8_t(height);
    jpeg[sof + 7] = std::uint8_t(width >> 8);
    jpeg[sof + 8] = std::uint8_t(width);
    return jpeg;
}

} // namespace tillora::test
