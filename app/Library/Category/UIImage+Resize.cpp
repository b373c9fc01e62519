/*
 * Fits a picture within a maximum size and redraws it upright. resizedImageWithMaxSize gets the
 * fitted size from getImageResizeWithMaxSize. It then calls resizedImage, which decides whether
 * the orientation is a quarter turn and takes the matching transform from transformForOrientation.
 * The four-argument resizedImage draws the raw stored pixels through that transform into a new
 * scale-1 bitmap.
 */
#include "app/Library/Category/UIImage+Resize.h"

#include "kit/graphics/Canvas.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace UIImage {

using kit::ImageOrientation;

kit::ImagePtr resizedImageWithMaxSize(const kit::Image& image, kit::Size maxSize)
{
    return resizedImage(image, getImageResizeWithMaxSize(image, maxSize));
}

kit::Size getImageResizeWithMaxSize(const kit::Image& image, kit::Size maxSize)
{
    const kit::Size size = image.size();
    const double w = size.width, h = size.height;
    if (w <= maxSize.width && h <= maxSize.height)
        return size;
    // The longer side decides, so 3000 x 2000 within 960 x 960 becomes 960 x 640. A square goes to
    // the height branch.
    if (w > h)
        return {maxSize.width, h * maxSize.width / w};
    return {w * maxSize.height / h, maxSize.height};
}

kit::ImagePtr resizedImage(const kit::Image& image, kit::Size newSize)
{
    // Quarter-turned orientations swap the width and height of the rectangle drawn into, since the
    // stored pixels lie sideways.
    bool transposed = false;
    switch (image.orientation()) {
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored:
        transposed = true;
        break;
    default:
        break;
    }
    return resizedImage(image, newSize, transformForOrientation(image, newSize), transposed);
}

kit::Transform transformForOrientation(const kit::Image& image, kit::Size newSize)
{
    const double W = newSize.width, H = newSize.height, pi = std::numbers::pi;
    kit::Transform t;
    switch (image.orientation()) {
    case ImageOrientation::Down:
    case ImageOrientation::DownMirrored:
        // The turn moves the picture's origin to the far corner (half turn) or to one edge
        // (quarter turns), so the rotated pixels land inside the newSize box.
        t = t.translated(W, H).rotated(pi);
        break;
    case ImageOrientation::Left:
    case ImageOrientation::LeftMirrored:
        t = t.translated(W, 0).rotated(pi / 2);
        break;
    case ImageOrientation::Right:
    case ImageOrientation::RightMirrored:
        t = t.translated(0, H).rotated(-pi / 2);
        break;
    default:
        break;
    }
    // The mirror applies after the turn. For the quarter-turned cases the flipped axis spans H,
    // because the drawing rectangle is transposed.
    switch (image.orientation()) {
    case ImageOrientation::UpMirrored:
    case ImageOrientation::DownMirrored:
        t = t.translated(W, 0).scaled(-1, 1);
        break;
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
        t = t.translated(H, 0).scaled(-1, 1);
        break;
    default:
        break;
    }
    return t;
}

kit::ImagePtr resizedImage(
    const kit::Image& image, kit::Size newSize, const kit::Transform& transform, bool drawTransposed)
{
    // Returns none for a picture without pixels, or for a size that rounds to nothing.
    if (image.isEmpty())
        return nullptr;
    // Rounded out, so 960 x 640.4 makes a 960 x 641 bitmap.
    const kit::Size bitmap{std::ceil(newSize.width), std::ceil(newSize.height)};
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return nullptr;
    // The stored pixels as they lie, for the transform to turn.
    kit::Image stored(image.pixelWidth(), image.pixelHeight());
    std::memcpy(stored.data(), image.rgba().data(), image.rgba().size());

    const kit::Rect target = drawTransposed ? kit::Rect{0, 0, newSize.height, newSize.width}
                                            : kit::Rect{0, 0, newSize.width, newSize.height};
    // The transform is written for a y-up space; the canvas is y-down, and a y-up space draws a
    // picture's top row at the rectangle's top edge. Flipping around both sides keeps its meaning.
    const kit::Transform intoTarget{1, 0, 0, -1, 0, target.height()};
    const kit::Transform toCanvas{1, 0, 0, -1, 0, bitmap.height};
    kit::Canvas canvas(bitmap, 1);
    // The target flip comes first, then the orientation, then the flip into the canvas. Swapping
    // them would turn or mirror the picture differently and could move it off the bitmap.
    canvas.concat(intoTarget.concat(transform).concat(toCanvas));
    canvas.drawImage(stored, target);
    return std::make_shared<const kit::Image>(canvas.image());
}

} // namespace UIImage
