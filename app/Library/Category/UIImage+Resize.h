#pragma once
// The steps that fit a picture within a maximum size, each usable alone. Sizes are in points; the
// transform is the one that turns the stored pixels upright, in the y-up drawing space the app's
// transforms were written for.
#include "kit/graphics/Image.h"
#include "kit/graphics/Transform.h"

namespace UIImage {

// Made upright, fitted within maxSize (never enlarged) and redrawn at scale 1; none when the
// picture has no pixels.
kit::ImagePtr resizedImageWithMaxSize(const kit::Image& image, kit::Size maxSize);
// The fitted size: the larger side cut to its maximum, the other in proportion.
kit::Size getImageResizeWithMaxSize(const kit::Image& image, kit::Size maxSize);
// Upright and redrawn at the new size.
kit::ImagePtr resizedImage(const kit::Image& image, kit::Size newSize);
kit::Transform transformForOrientation(const kit::Image& image, kit::Size newSize);
// Draws the stored pixels through the transform into a bitmap of newSize rounded out to whole
// points, into the rectangle with width and height swapped when `drawTransposed`.
kit::ImagePtr resizedImage(
    const kit::Image& image, kit::Size newSize, const kit::Transform& transform, bool drawTransposed);

} // namespace UIImage
