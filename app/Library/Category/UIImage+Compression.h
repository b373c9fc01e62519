#pragma once
// Every photo is made smaller before a form shows it or an upload sends it.
#include "kit/graphics/Image.h"

namespace UIImage {

// Upright, fitted within 960 x 960 points, redrawn at scale 1; none when it cannot be redrawn.
kit::ImagePtr dd_defaultCompressedImage(const kit::Image& image);

} // namespace UIImage
