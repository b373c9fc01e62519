#pragma once
// Moving pictures between Image (straight RGBA) and Cairo's premultiplied ARGB32 surfaces.
#include "kit/graphics/Image.h"

#include <cairo.h>

namespace kit::cairo {

// A new image surface with the stored pixels (orientation is not applied); the caller destroys it.
cairo_surface_t* createSurface(const Image& image);
// Premultiplied ARGB32 rows, `stride` bytes apart, as straight RGBA into `out` (w * h * 4 bytes),
// which may be the rows themselves when the stride is w * 4.
void straighten(const unsigned char* base, int stride, int w, int h, std::uint8_t* out);
// The surface's pixels as an upright image of the given scale.
Image imageFromSurface(cairo_surface_t* surface, double scale = 1);

} // namespace kit::cairo
