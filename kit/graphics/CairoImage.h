#pragma once
// Moving pictures between Image (straight RGBA) and Cairo's premultiplied ARGB32 surfaces.
#include "kit/graphics/Image.h"

#include <cairo.h>

namespace kit::cairo {

// A new image surface with the stored pixels (orientation is not applied); the caller destroys it.
cairo_surface_t* createSurface(const Image& image);
// The surface's pixels as an upright image of the given scale.
Image imageFromSurface(cairo_surface_t* surface, double scale = 1);

} // namespace kit::cairo
