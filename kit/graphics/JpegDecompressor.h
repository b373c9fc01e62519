#pragma once
// One libjpeg decompressor for the length of a call, and the codec's scales: shared by the picture
// decoders of this folder, not part of the kit's interface.
#include "kit/graphics/JpegCoefficientMemory.h"
#include "kit/graphics/JpegSkippedScans.h"

#include <cstdint>
#include <cstdio>
#include <csetjmp>
#include <functional>
#include <jpeglib.h>
#include <optional>
#include <span>
#include <turbojpeg.h>

namespace kit {

// Errors jump back here instead of ending the process; warnings (a cut-off file) are kept quiet and
// leave what could be decoded.
class JpegDecompressor {
public:
    // A picture from outside is held to the bounds; the phone's own photos (the album, the camera)
    // are not, as the phone's own viewer would show them.
    enum class Source { outside, own };

    explicit JpegDecompressor(std::span<const std::uint8_t> bytes, Source source = Source::outside);
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    // The stored size, if the header reads and the size is allowed.
    bool readSize(int& width, int& height);
    // After readSize: the bytes of coefficients a progressive or multi-scan picture keeps until its
    // last scan; 0 for one read in a single pass.
    std::int64_t coefficientBytes() const;

    // RGBA rows at one of the codec's scales of the stored picture, into room for exactly
    // width x height pixels, the size that scale gives.
    bool decodeInto(std::uint8_t* rgba, tjscalingfactor scale, int width, int height);
    // As decodeInto, handing over one RGBA row at a time, top first, so the picture is never whole.
    bool decodeRows(
        tjscalingfactor scale, int width, int height, const std::function<void(const std::uint8_t* rgba)>& take);
    // As decodeInto, only the columns and rows [x, x + width) x [y, y + height) of the picture at
    // that scale: the rows above are skipped, those below never read, and only the columns of the
    // part (to the codec's block edges) are decoded.
    bool decodePartInto(std::uint8_t* rgba, tjscalingfactor scale, int x, int y, int width, int height);

private:
    struct Failure {
        jpeg_error_mgr manager;
        std::jmp_buf back;
    };

    // After readSize, inside the caller's setjmp: starts decoding at that scale if it gives that size.
    bool start(tjscalingfactor scale, int width, int height);
    // One row of the output into room for its RGBA pixels.
    void readRow(std::uint8_t* rgba);
    [[noreturn]] static void jumpBack(j_common_ptr info);
    static void stopAfterTooManyScans(j_common_ptr info);

    jpeg_decompress_struct info_{};
    JpegCoefficientMemory coefficients_;
    JpegSkippedScans skippedScans_;
    Failure failure_{};
    jpeg_progress_mgr progress_{};
    bool headerRead_ = false;
    bool inks_ = false; // CMYK or YCCK
};

// The smallest of the codec's reduced scales that keeps at least need pixels each way; none when
// only full size does.
std::optional<tjscalingfactor> smallestScaleCovering(int width, int height, double needWidth, double needHeight);

} // namespace kit
