#pragma once
// A JPEG's EXIF orientation, and nothing else of its EXIF: shared by the picture decoders of this
// folder, not part of the kit's interface.
#include <cstdint>
#include <span>

namespace kit {

// The orientation tag of the first EXIF segment's first directory (1 to 8 as stored), or 1 where
// there is none or it does not read. The segments before it are stepped over by their lengths, and
// the directory is read once, entry by entry within its segment, following no links: a hostile file
// costs no more than its length.
int exifOrientation(std::span<const std::uint8_t> jpeg);

} // namespace kit
