#pragma once
// Part of a picture decoded on its own, at about the pixels it is shown with: a zoomed picture shows
// its own detail where the screen-sized copy it holds has too few pixels.
#include "kit/graphics/Image.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kit {

struct ImageRegion {
    // The part's pixels, turned as the picture's are (its orientation), so it draws as the picture does.
    Image image;
    // What they show, upright, in the picture's own pixels: the region asked for, grown to the
    // codec's whole pixels.
    Rect covered;
};

// The region (upright, in the picture's own pixels as readHeader gives its size) at the smallest of
// a JPEG's codec scales that gives at least `pixels` (width and height as shown), brought down to
// them; never more than the picture's own pixels (a PNG is read at full size and averaged down).
// Only the region's rows and columns are held, and the data is read no further than its last row.
// A JPEG is held to the same decoder bounds as Image::decode, an interlaced PNG's passes to the same
// bound on what its data inflates to. None for a region outside the picture, data that does not read,
// or a picture those bounds refuse.
std::optional<ImageRegion> decodeRegion(
    std::span<const std::uint8_t> bytes, const Image::Header& header, const Rect& region, Size pixels);

// The most that decodeRegion holds at once for the same arguments, the bytes aside: the decoder's
// own, the rows on the way and the answer. 0 where it would decode nothing.
std::int64_t regionDecodeBytes(const Image::Header& header, const Rect& region, Size pixels);

} // namespace kit
