#include "tests/support/OverlongPNG.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tillora::test {
namespace {

constexpr std::size_t megabyte = 1 << 20;

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& out, const char* name, const std::vector<std::uint8_t>& data)
{
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), name, name + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// Deflated up to a full flush, which ends on a byte and forgets what came before, so that the pieces
// can follow one another. windowBits 15 starts a zlib stream, -15 continues one.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& data, int windowBits)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    std::vector<std::uint8_t> out(deflateBound(&z, uLong(data.size())) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int result = deflate(&z, Z_FULL_FLUSH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    if (result != Z_OK || z.avail_in != 0)
        throw std::runtime_error("zlib could not deflate the test picture");
    return out;
}

// The filtered rows as the file keeps them: each pass's in turn when interlaced.
std::vector<std::uint8_t> rows(int width, int height, kit::Pixel colour, bool interlaced)
{
    std::vector<std::uint8_t> raw;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const auto columns = interlaced ? PNG_PASS_COLS(png_uint_32(width), pass) : png_uint_32(width);
        const auto lines = interlaced ? PNG_PASS_ROWS(png_uint_32(height), pass) : png_uint_32(height);
        if (columns == 0)
            continue;
        for (png_uint_32 y = 0; y < lines; ++y) {
            raw.push_back(0); // no filter
            for (png_uint_32 x = 0; x < columns; ++x)
                raw.insert(raw.end(), {colour.red, colour.green, colour.blue, colour.alpha});
        }
    }
    return raw;
}

} // namespace

std::vector<std::uint8_t> overlongPNG(
    int width, int height, kit::Pixel colour, bool interlaced, int zeroMegabytes, AfterRows after)
{
    const std::vector<std::uint8_t> raw = rows(width, height, colour, interlaced);
    std::vector<std::uint8_t> data = deflated(raw, 15);
    const std::vector<std::uint8_t> zeros(megabyte);
    const std::vector<std::uint8_t> zerosDeflated = deflated(zeros, -15);
    uLong adler = adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()));
    const uLong zerosAdler = adler32(adler32(0, nullptr, 0), zeros.data(), uInt(zeros.size()));
    for (int i = 0; i < zeroMegabytes; ++i) {
        data.insert(data.end(), zerosDeflated.begin(), zerosDeflated.end());
        adler = adler32_combine(adler, zerosAdler, z_off_t(megabyte));
    }
    // The last block, stored and empty, then the checksum of all that was deflated.
    data.insert(data.end(), {0x01, 0x00, 0x00, 0xFF, 0xFF});
    put32(data, std::uint32_t(adler));

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, std::uint8_t(interlaced ? 1 : 0)}); // 8-bit RGBA
    putChunk(out, "IHDR", header);
    // In chunks of 64 KB, as encoders split it.
    for (std::size_t at = 0; at < data.size(); at += 65536)
        putChunk(out, "IDAT",
            {data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(std::min(data.size(), at + 65536))});
    if (after == AfterRows::damagedChunk)
        out[out.size() - 1] ^= 0xFF;
    putChunk(out, "IEND", {});
    return out;
}

} // namespace tillora::test
