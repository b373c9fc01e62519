#pragma once
// Moving pictures between Image (straight RGBA) and Cairo's premultiplied ARGB32 surfaces.
#include "kit/graphics/Image.h"

#include <cairo.h>

#include <cstdint>

namespace kit::cairo {

// A new image surface with the stored pixels (orientation is not applied); the caller destroys it.
cairo_surface_t* createSurface(const Image& image);
// The same of the stored rows [firstRow, firstRow + rows) alone.
cairo_surface_t* createSurface(const Image& image, int firstRow, int rows);
// One row of a surface, `width` premultiplied ARGB32 words, as straight RGBA into `rgba`.
void straightRow(const std::uint32_t* row, int width, std::uint8_t* rgba);
// The surface's pixels as an upright image of the given scale.
Image imageFromSurface(cairo_surface_t* surface, double scale = 1);

} // namespace kit::cairo
