/*
 * Makes test PNGs through libpng, written straight into a vector, either from shared rows or from
 * a pixel function for each colour type and bit depth. It also patches the size fields of existing
 * PNG and JPEG bytes so a header claims more pixels than the data holds. written drives libpng,
 * while quartersPNG and drawnPNG prepare its rows. The PNG patch recomputes the header's CRC; the
 * JPEG patch finds the baseline frame header by walking the segments.
 */
#include "tests/support/HostilePictures.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

namespace tillora::test {
namespace {

// libpng's write callback. The io pointer is the vector that written passed to png_set_write_fn,
// and each call appends the bytes libpng produced.
void append(png_structp png, png_bytep bytes, std::size_t count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}

// The PNG of rows as libpng takes them, each pass given every row.
std::vector<std::uint8_t> written(int width, int height, PNGKind kind, const std::vector<png_color>& palette,
    const std::function<const std::uint8_t*(int y)>& row)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Reached a second time only through libpng's error longjmp; both structs are freed before
    // throwing.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the test picture");
    }
    png_set_write_fn(png, &out, &append, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.bitDepth, kind.colorType,
        kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // No filtering, so each row is compressed as given.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    // Returns 7 for Adam7 and 1 otherwise. libpng takes from each full row only the pixels its
    // pass needs, so every pass is given all height rows.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_write_row(png, row(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Colours are numbered in the order first met. A repeat returns its earlier index, and the 257th
// distinct colour throws; alpha is neither compared nor stored.
std::uint8_t paletteIndex(std::vector<png_color>& palette, kit::Pixel p)
{
    const png_color colour{p.red, p.green, p.blue};
    auto same = [&](const png_color& c) { return c.red == p.red && c.green == p.green && c.blue == p.blue; };
    auto found = std::find_if(palette.begin(), palette.end(), same);
    if (found != palette.end())
        return std::uint8_t(found - palette.begin());
    if (palette.size() == 256)
        throw std::runtime_error("the test picture has more colours than a palette holds");
    palette.push_back(colour);
    return std::uint8_t(palette.size() - 1);
}

void putBigEndian(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(value >> (24 - 8 * i));
}

// Bitwise CRC-32 as PNG chunks use it, starting at all ones and inverted at the end.
std::uint32_t crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

std::vector<std::uint8_t> rowOf(int width, kit::Pixel left, kit::Pixel right)
{
    std::vector<std::uint8_t> row;
    row.reserve(std::size_t(width) * 4);
    for (int x = 0; x < width; ++x) {
        // x below width / 2 takes left: with width 5, columns 0 and 1 are left and 2 to 4 are
        // right.
        const kit::Pixel p = x < width / 2 ? left : right;
        row.insert(row.end(), {p.red, p.green, p.blue, p.alpha});
    }
    return row;
}

} // namespace

std::vector<std::uint8_t> quartersPNG(int width, int height, const std::array<kit::Pixel, 4>& quarters, bool interlaced)
{
    const std::vector<std::uint8_t> top = rowOf(width, quarters[0], quarters[1]);
    const std::vector<std::uint8_t> bottom = rowOf(width, quarters[2], quarters[3]);
    // The two rows are built once and handed out by pointer, so the picture's pixels are never all
    // in memory; rows below height / 2 use top.
    return written(width, height, {PNG_COLOR_TYPE_RGB_ALPHA, 8, interlaced}, {},
        [&](int y) { return (y < height / 2 ? top : bottom).data(); });
}

std::vector<std::uint8_t> drawnPNG(int width, int height, PNGKind kind, const std::function<kit::Pixel(int, int)>& at)
{
    // 1 byte a sample at 8 bits and 2 at 16, where the sample is written twice: 0xAB becomes 0xAB
    // 0xAB.
    const int bytes = kind.bitDepth / 8;
    std::vector<png_color> palette;
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t>& row = rows[std::size_t(y)];
        for (int x = 0; x < width; ++x) {
            const kit::Pixel p = at(x, y);
            const std::uint8_t rgba[] = {p.red, p.green, p.blue, p.alpha}, grey[] = {p.red, p.alpha};
            std::span<const std::uint8_t> samples;
            switch (kind.colorType) {
            case PNG_COLOR_TYPE_GRAY:
                samples = {grey, 1};
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA:
                samples = grey;
                break;
            case PNG_COLOR_TYPE_RGB:
                samples = {rgba, 3};
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                samples = rgba;
                break;
            case PNG_COLOR_TYPE_PALETTE:
                row.push_back(paletteIndex(palette, p));
                // A palette pixel is its index alone, so the sample loop below is skipped.
                continue;
            default:
                throw std::runtime_error("no such colour type");
            }
            for (std::uint8_t sample : samples)
                row.insert(row.end(), std::size_t(bytes), sample);
        }
    }
    return written(width, height, kind, palette, [&](int y) { return rows[std::size_t(y)].data(); });
}

std::vector<std::uint8_t> withDeclaredPNGSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height)
{
    // The header chunk follows the signature: length, type, width, height, ..., then its CRC.
    constexpr std::size_t type = 12, data = 16, crc = 29;
    // The signature is 8 bytes and the length 4, so IHDR's type sits at 12, width at 16 and height
    // at 20. Its 13 data bytes end at 29, where the CRC sits.
    if (png.size() < crc + 4 || std::memcmp(&png[type], "IHDR", 4) != 0)
        throw std::runtime_error("the test PNG has no header chunk first");
    putBigEndian(&png[data], width);
    putBigEndian(&png[data + 4], height);
    // The CRC covers the type and the data, 29 - 12 = 17 bytes. It must be redone, or a reader
    // rejects the header before it looks at the size.
    putBigEndian(&png[crc], crc32({&png[type], crc - type}));
    return png;
}

std::size_t findSegment(const std::vector<std::uint8_t>& jpeg, std::uint8_t marker)
{
    // Starts after the start-of-image marker, so 0 can stand for not found.
    for (std::size_t i = 2; i + 4 < jpeg.size();) {
        // A byte that is not 0xFF is not a segment start, such as compressed data, and ends the
        // search.
        if (jpeg[i] != 0xFF)
            return 0;
        if (jpeg[i + 1] == marker)
            return i;
        // The length counts its own two bytes but not the marker's, hence 2 +.
        i += 2 + ((std::size_t(jpeg[i + 2]) << 8) | jpeg[i + 3]);
    }
    return 0;
}

std::vector<std::uint8_t> withDeclaredSize(std::vector<std::uint8_t> jpeg, int width, int height)
{
    // Only a baseline frame header is looked for, so a progressive file throws here.
    const std::size_t sof = findSegment(jpeg, 0xC0);
    if (sof == 0)
        throw std::runtime_error("the test JPEG has no baseline frame header");
    // After marker 2, length 2 and precision 1, height is at +5 and width at +7, big-endian; JPEG
    // keeps no checksum to redo.
    jpeg[sof + 5] = std::uint8_t(height >> 8);
    jpeg[sof + 6] = std::uint8_t(height);
    jpeg[sof + 7] = std::uint8_t(width >> 8);
    jpeg[sof + 8] = std::uint8_t(width);
    return jpeg;
}

} // namespace tillora::test
