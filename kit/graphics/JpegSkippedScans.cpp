#include "kit/graphics/JpegSkippedScans.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <jerror.h>

namespace kit {
namespace {

constexpr std::uint8_t markerStartOfScan = 0xDA, markerEndOfImage = 0xD9;

bool decodedFromDCAlone(const jpeg_decompress_struct& info, int componentId)
{
    for (int c = 0; c < info.num_components; ++c) {
        if (info.comp_info[c].component_id == componentId)
            return info.comp_info[c].DCT_scaled_size == 1;
    }
    return false;
}

// Where the next marker starts at or after `from`: skips entropy-coded bytes, their stuffed 0xFF 00
// and restart markers, and the fill bytes before a marker. The end when there is none.
const std::uint8_t* nextMarker(const std::uint8_t* from, const std::uint8_t* end)
{
    for (const std::uint8_t* p = from; p < end; ++p) {
        // memchr, as it reads many bytes at a time: most of a scan's bytes are not 0xFF.
        p = static_cast<const std::uint8_t*>(std::memchr(p, 0xFF, std::size_t(end - p)));
        if (!p)
            return end;
        const std::uint8_t* code = p + 1;
        while (code < end && *code == 0xFF)
            ++code;
        if (code == end)
            return end;
        if (*code != 0x00 && (*code < 0xD0 || *code > 0xD7))
            return code - 1;
        p = code;
    }
    return end;
}

} // namespace

void JpegSkippedScans::install(jpeg_decompress_struct& info)
{
    const jpeg_component_info* components = info.comp_info;
    const bool anyFromDCAlone = std::any_of(components, components + info.num_components,
        [](const jpeg_component_info& component) { return component.DCT_scaled_size == 1; });
    // Only then is there a scan to skip: the stream is not read through for nothing.
    if (!info.progressive_mode || !info.src || !anyFromDCAlone)
        return;
    if (!keepRangesFrom(info, {info.src->next_input_byte, info.src->bytes_in_buffer}))
        return;
    manager_.init_source = [](j_decompress_ptr) {};
    manager_.fill_input_buffer = fill;
    manager_.skip_input_data = skip;
    manager_.resync_to_restart = jpeg_resync_to_restart;
    manager_.term_source = [](j_decompress_ptr) {};
    manager_.bytes_in_buffer = 0;
    next_ = 0;
    info.src = &manager_;
    // Smoothing guesses the missing AC coefficients, which an eighth never reads.
    info.do_block_smoothing = FALSE;
}

bool JpegSkippedScans::keepRangesFrom(const jpeg_decompress_struct& info, std::span<const std::uint8_t> rest)
{
    ranges_.clear();
    bool skippedAny = false;
    // libjpeg takes an empty range for the end of the stream.
    auto keep = [this](const std::uint8_t* from, const std::uint8_t* to) {
        if (from < to)
            ranges_.emplace_back(from, to);
    };
    const std::uint8_t* end = rest.data() + rest.size();
    const std::uint8_t* kept = rest.data(); // the start of the range being kept; none while skipping
    bool skipping = false;
    // Within the first scan's entropy-coded data, whose header libjpeg has read.
    for (const std::uint8_t* p = nextMarker(rest.data(), end); p + 1 < end; p = nextMarker(p, end)) {
        const std::uint8_t code = p[1];
        if (skipping) {
            kept = p;
            skipping = false;
        }
        if (code == markerEndOfImage)
            break;
        if (end - p < 4)
            break; // cut off: the decoder makes what it can of the rest
        const std::size_t length = std::size_t(p[2]) << 8 | p[3];
        if (code == markerStartOfScan && length >= 6 && std::size_t(end - p) >= 2 + length) {
            // Ns, then Ns pairs of component id and tables, then Ss.
            const std::size_t components = p[4], spectralStart = 5 + 2 * components;
            if (components == 1 && 2 + length > spectralStart && p[spectralStart] > 0 &&
                decodedFromDCAlone(info, p[5])) {
                keep(kept, p);
                skipping = skippedAny = true;
            }
        }
        p += std::min<std::size_t>(2 + length, std::size_t(end - p));
    }
    if (!skipping)
        keep(kept, end);
    return skippedAny;
}

boolean JpegSkippedScans::fill(j_decompress_ptr info)
{
    auto& self = *reinterpret_cast<JpegSkippedScans*>(info->src);
    if (self.next_ < self.ranges_.size()) {
        const std::span<const std::uint8_t> range = self.ranges_[self.next_++];
        self.manager_.next_input_byte = range.data();
        self.manager_.bytes_in_buffer = range.size();
        return TRUE;
    }
    // As libjpeg's own memory source: a stream cut off ends as though its end marker came.
    static const JOCTET endOfImage[] = {0xFF, markerEndOfImage};
    WARNMS(info, JWRN_JPEG_EOF);
    self.manager_.next_input_byte = endOfImage;
    self.manager_.bytes_in_buffer = sizeof endOfImage;
    return TRUE;
}

void JpegSkippedScans::skip(j_decompress_ptr info, long bytes)
{
    jpeg_source_mgr& source = *info->src;
    while (bytes > long(source.bytes_in_buffer)) {
        bytes -= long(source.bytes_in_buffer);
        source.bytes_in_buffer = 0;
        fill(info);
    }
    if (bytes > 0) {
        source.next_input_byte += bytes;
        source.bytes_in_buffer -= std::size_t(bytes);
    }
}

} // namespace kit
