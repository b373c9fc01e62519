/*
 * Returns copies of the image that differ only in their cap insets or rendering mode. stretchable
 * derives insets from one cap column and row, then passes them through resizable, which clamps
 * negative insets to zero.
 */
#include "kit/graphics/Image.h"

#include <algorithm>

namespace kit {

Image Image::resizable(const EdgeInsets& capInsets) const
{
    Image copy = *this;
    auto atLeastZero = [](double v) { return std::max(v, 0.0); };
    copy.capInsets_ = {atLeastZero(capInsets.top), atLeastZero(capInsets.left), atLeastZero(capInsets.bottom),
        atLeastZero(capInsets.right)};
    return copy;
}

Image Image::stretchable(int leftCapWidth, int topCapHeight) const
{
    const Size points = size();
    EdgeInsets caps;
    if (leftCapWidth > 0) {
        caps.left = leftCapWidth;
        // The right cap leaves one stretchable point, so width 20 with left 5 gives right 14.
        caps.right = std::max(points.width - leftCapWidth - 1, 0.0);
    }
    if (topCapHeight > 0) {
        caps.top = topCapHeight;
        caps.bottom = std::max(points.height - topCapHeight - 1, 0.0);
    }
    return resizable(caps);
}

Image Image::withRenderingMode(ImageRenderingMode mode) const
{
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
}

} // namespace kit
