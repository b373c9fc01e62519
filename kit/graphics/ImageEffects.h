#pragma once
// Colour work on whole pictures. Both keep the size, scale, orientation and cap insets.
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

namespace kit {

// The picture's shape in one colour: every pixel takes the colour, its alpha scaled by the pixel's
// (how a template image is drawn in a tint colour).
Image tintedImage(const Image& image, Color tint);

// The colour-controls filter: saturation mixes each colour with its luminance (0 grey, 1 unchanged),
// brightness is added (0 unchanged), contrast stretches about mid-grey (1 unchanged); results are
// cut to 0..1.
Image colorControls(const Image& image, double saturation, double brightness, double contrast);

} // namespace kit
