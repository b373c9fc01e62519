#pragma once
// A progressive JPEG read without the scans a scaled decode has no use for: at an eighth, a
// component's pixel comes from its blocks' DC alone, so the AC scans of that component (most of the
// file, and of the decode's time) are stepped over instead of decoded. Part of the picture decoders.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <span>
#include <vector>

namespace kit {

class JpegSkippedScans {
public:
    JpegSkippedScans() = default;
    JpegSkippedScans(const JpegSkippedScans&) = delete;
    JpegSkippedScans& operator=(const JpegSkippedScans&) = delete;

    // After the header and the output size are settled, before the decode starts: becomes the
    // source of the rest of the stream, less the AC scans of the components decoded from DC alone.
    // Does nothing when there are none. The decompressor must not outlive this.
    void install(jpeg_decompress_struct& info);

private:
    // The stream's bytes that are kept, in order; whether any scan is skipped.
    bool keepRangesFrom(const jpeg_decompress_struct& info, std::span<const std::uint8_t> rest);
    static boolean fill(j_decompress_ptr info);
    static void skip(j_decompress_ptr info, long bytes);

    jpeg_source_mgr manager_{}; // first, so libjpeg's pointer to it is one to this
    std::vector<std::span<const std::uint8_t>> ranges_;
    std::size_t next_ = 0;
};

} // namespace kit
