/*
 * Builds test JPEGs in memory. libjpeg compresses them a row at a time from a fill callback, using
 * scan scripts that spread colour detail across progressive scans, and one progressive file is put
 * together by hand so that its size costs only a bit a block. The public makers choose pixels and
 * settings. colourJPEG turns the Scans and Sampling choices into libjpeg settings and hands them
 * to compress, which owns the libjpeg state and turns its errors into exceptions.
 */
#include "tests/support/HostileJpegs.h"

#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace tillora::test {
namespace {

// The error manager comes first, so the pointer libjpeg keeps in info.err, which points at
// manager, is also the address of the whole Failure; jumpBack relies on that to reach back.
struct Failure {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// Takes the place of libjpeg's error_exit, which would otherwise end the process, and jumps to the
// setjmp in compress instead of returning.
[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<Failure*>(info->err)->back, 1);
}

// Each component's DC and then each of its 63 AC coefficients apart, first at the coarsest bit
// libjpeg allows and then refined a bit at a time.
std::vector<jpeg_scan_info> everyBitApart(int components)
{
    constexpr int coarsest = 10;
    std::vector<jpeg_scan_info> scans;
    for (int c = 0; c < components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k) {
            // Ah is the bit where the previous scan of this coefficient stopped, or 0 on the
            // first. So Ah 0, Al 10 comes first, then Ah 10, Al 9, down to Ah 1, Al 0. That is 11
            // scans a coefficient, 3 x 64 x 11 = 2112 for RGB.
            for (int bit = coarsest; bit >= 0; --bit) {
                jpeg_scan_info scan{};
                scan.comps_in_scan = 1;
                scan.component_index[0] = c;
                scan.Ss = k;
                scan.Se = k;
                scan.Ah = bit == coarsest ? 0 : bit + 1;
                scan.Al = bit;
                scans.push_back(scan);
            }
        }
    }
    return scans;
}

void put16(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

// Each component's DC, its detail up to the ninth coefficient and then the rest, each at half
// precision, and then all of it refined.
std::vector<jpeg_scan_info> splitDetail(int components)
{
    std::vector<jpeg_scan_info> scans;
    for (int c = 0; c < components; ++c) {
        // The first three scans send the DC and the two AC bands with the lowest bit held back (Al
        // 1). The fourth refines every AC coefficient by that bit and the last refines the DC:
        // five scans a component.
        for (const auto [from, to, high, low] :
            {std::array{0, 0, 0, 1}, {1, 9, 0, 1}, {10, 63, 0, 1}, std::array{1, 63, 1, 0}, {0, 0, 1, 0}}) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Ss = from;
            scan.Se = to;
            scan.Ah = high;
            scan.Al = low;
            scans.push_back(scan);
        }
    }
    return scans;
}

// A picture compressed a row at a time: `setUp` chooses after libjpeg's defaults, `fill` writes row y.
std::vector<std::uint8_t> compress(int width, int height, int components, J_COLOR_SPACE space,
    const std::function<void(jpeg_compress_struct&)>& setUp, const std::function<void(int y, JSAMPLE* row)>& fill)
{
    jpeg_compress_struct info{};
    Failure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jumpBack;
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // One row's samples, reused for every scanline; fill writes width x components samples into
    // it.
    std::vector<JSAMPLE> row(std::size_t(width) * std::size_t(components));
    // Nonzero only when jumpBack lands here from inside libjpeg; the state and the buffer
    // jpeg_mem_dest allocated are released before throwing.
    if (setjmp(failure.back)) {
        jpeg_destroy_compress(&info);
        std::free(bytes);
        throw std::runtime_error("libjpeg could not write the test picture");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // The input colour space is set before jpeg_set_defaults, which picks its defaults from it,
    // and setUp runs after, so its choices are not overwritten.
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    setUp(info);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, so fill gets each y from 0 to height - 1 once,
    // in order.
    while (info.next_scanline < info.image_height) {
        fill(int(info.next_scanline), row.data());
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied out of libjpeg's malloc'd buffer so the caller owns a vector and the buffer can be
    // freed here.
    std::vector<std::uint8_t> out(bytes, bytes + size);
    std::free(bytes);
    return out;
}

// An RGB picture as cameras and editors save it, at the sampling, laid out in those scans.
std::vector<std::uint8_t> colourJPEG(int width, int height, Scans scans, Sampling sampling,
    const std::function<void(int y, JSAMPLE* row)>& fill, int quality = 85, int restartRows = 0)
{
    // script must live until compress returns, because scan_info only points into it. It is built
    // for every Scans value but used only by the two custom layouts.
    std::vector<jpeg_scan_info> script = scans == Scans::EveryBitApart ? everyBitApart(3) : splitDetail(3);
    const auto setUp = [&](jpeg_compress_struct& info) {
        jpeg_set_quality(&info, quality, TRUE);
        info.restart_in_rows = restartRows;
        // The defaults sample luma 2 x 2 against chroma, which is 4:2:0; setting component 0 to 1
        // x 1 leaves every component at full resolution.
        if (sampling == Sampling::s444)
            info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        // Progressive keeps libjpeg's own progression; the two custom layouts then point scan_info
        // at their own script just below.
        if (scans != Scans::Baseline)
            jpeg_simple_progression(&info);
        if (scans == Scans::EveryBitApart || scans == Scans::SplitDetail) {
            info.scan_info = script.data();
            info.num_scans = int(script.size());
        }
    };
    return compress(width, height, 3, JCS_RGB, setUp, fill);
}

} // namespace

std::vector<std::uint8_t> gradientJPEG(int width, int height, Scans scans, Sampling sampling)
{
    return colourJPEG(width, height, scans, sampling, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x, row += 3) {
            // Red climbs with x and green with y, as x x 255 / width. With width 256, x 128 gives
            // 127 and x 255 gives 254, so 255 is never reached.
            row[0] = JSAMPLE(x * 255 / width);
            row[1] = JSAMPLE(y * 255 / height);
            row[2] = 90;
        }
    });
}

std::vector<std::uint8_t> stripedJPEG(int width, int height, Scans scans, Sampling sampling)
{
    return colourJPEG(width, height, scans, sampling, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < width; ++x, row += 3) {
            // Red flips every 3 columns, green every 5 rows and blue every 4 steps along x + y, so
            // each 8 x 8 block sees changes in every component.
            row[0] = (x / 3) % 2 ? 230 : 20;
            row[1] = (y / 5) % 2 ? 200 : 40;
            row[2] = ((x + y) / 4) % 2 ? 180 : 60;
        }
    });
}

std::vector<std::uint8_t> noisyJPEG(int width, int height, Scans scans, Sampling sampling, int restartRows)
{
    // A fixed seed makes the noise, and so the file, the same on every run; next steps a linear
    // congruential generator and keeps its top byte.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525U + 1013904223U;
        return JSAMPLE(state >> 24);
    };
    const auto fill = [&](int, JSAMPLE* row) {
        for (int x = 0; x < width; ++x, row += 3) {
            // The left half is noise; the right half is the flat colour 60, 110, 160.
            const bool noisy = x < width / 2;
            for (int c = 0; c < 3; ++c)
                row[c] = noisy ? next() : JSAMPLE(60 + 50 * c);
        }
    };
    // Quality 95 keeps most of the noise's coefficients from being quantised to zero.
    return colourJPEG(width, height, scans, sampling, fill, 95, restartRows);
}

std::vector<std::uint8_t> inkJPEG(int width, int height, std::array<std::uint8_t, 4> stored, bool ycck)
{
    const auto setUp = [&](jpeg_compress_struct& info) {
        // Samples come in as CMYK. Asking for YCCK makes libjpeg convert them while writing, and
        // the Adobe marker records which transform the file uses.
        jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
        info.write_Adobe_marker = TRUE;
        jpeg_set_quality(&info, 95, TRUE);
    };
    return compress(width, height, 4, JCS_CMYK, setUp, [&](int, JSAMPLE* row) {
        for (int x = 0; x < width; ++x, row += 4)
            std::copy(stored.begin(), stored.end(), row);
    });
}

std::vector<std::uint8_t> greyProgressiveJPEG(int width, int height)
{
    // The start-of-image marker comes first. Each segment after it is a marker and then a length
    // that counts its own two bytes.
    std::vector<std::uint8_t> out{0xFF, 0xD8};
    // One quantisation table of ones.
    out.insert(out.end(), {0xFF, 0xDB});
    // 2 length bytes, 1 byte for 8-bit precision and table 0, then 64 entries: 67.
    put16(out, 67);
    out.push_back(0);
    out.insert(out.end(), 64, 1);
    // The progressive frame: three components, none subsampled.
    out.insert(out.end(), {0xFF, 0xC2});
    // 2 + precision 1 + height 2 + width 2 + count 1 + 3 components x 3 bytes = 17. Each component
    // is an id, sampling 1 x 1 and quantisation table 0.
    put16(out, 17);
    out.push_back(8);
    put16(out, height);
    put16(out, width);
    out.push_back(3);
    for (std::uint8_t id = 1; id <= 3; ++id)
        out.insert(out.end(), {id, 0x11, 0});
    // A DC table with one code, a single 0 bit, for "no change from the block before".
    out.insert(out.end(), {0xFF, 0xC4});
    // 2 + class and id 1 + 16 code counts + 1 symbol = 20: a single code of length one whose
    // symbol is category 0.
    put16(out, 20);
    out.push_back(0x00);
    out.push_back(1);
    out.insert(out.end(), 15, 0);
    out.push_back(0);
    // The DC scan of all three, and its bits: every block the same, so every bit 0.
    out.insert(out.end(), {0xFF, 0xDA});
    // 2 + count 1 + 3 x 2 component bytes + spectral start, end and approximation 3 = 12. This
    // makes a DC-only first scan on DC table 0.
    put16(out, 12);
    out.push_back(3);
    for (std::uint8_t id = 1; id <= 3; ++id)
        out.insert(out.end(), {id, 0x00});
    out.insert(out.end(), {0, 0, 0});
    // One bit a block, rounded up to whole bytes. An 8000 x 8000 picture gives 1000 x 1000 x 3 =
    // 3,000,000 blocks, so 375,000 zero bytes; zero bytes never need 0xFF stuffing.
    const std::int64_t blocks = std::int64_t((width + 7) / 8) * ((height + 7) / 8) * 3;
    out.insert(out.end(), std::size_t((blocks + 7) / 8), 0);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

} // namespace tillora::test
