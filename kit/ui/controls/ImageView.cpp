/*
 * Shows one picture, switching to the highlighted picture while highlighted if one is set, placed
 * in the bounds by the content mode. Setters mark the view for redraw. Only a change of the
 * picture's size invalidates layout. Drawing works out the rectangle with placement() and tints
 * pictures that ask for template rendering.
 */
#include "kit/ui/controls/ImageView.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/ImageEffects.h"

#include <algorithm>

namespace kit {

ImageView::ImageView(const Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

// The frame takes the picture's size (zero without one) before the picture is stored, so no redraw
// or layout invalidation is needed here.
ImageView::ImageView(ImagePtr image) : ImageView(Rect{{0, 0}, image ? image->size() : Size{}})
{
    image_ = std::move(image);
}

void ImageView::setImage(ImagePtr image)
{
    if (image == image_)
        return;
    // Layout is redone only when the size changes: swapping one 20x20 picture for another only
    // redraws.
    const Size before = intrinsicContentSize();
    image_ = std::move(image);
    setNeedsDisplay();
    if (intrinsicContentSize() != before)
        invalidateIntrinsicContentSize();
}

void ImageView::setHighlightedImage(ImagePtr image)
{
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    setNeedsDisplay();
}

Size ImageView::intrinsicContentSize() const
{
    // Without a picture this reports no intrinsic metric on either axis, while sizeThatFits
    // reports a zero size.
    return image_ ? image_->size() : Size{NoIntrinsicMetric, NoIntrinsicMetric};
}

Size ImageView::sizeThatFits(Size) const
{
    return image_ ? image_->size() : Size{};
}

Rect ImageView::placement(Size image, const Rect& b, ContentMode mode)
{
    const double w = image.width, h = image.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // A zero-sized picture would divide by zero, so it fills the bounds instead.
        if (w <= 0 || h <= 0)
            return b;
        const double sx = b.width() / w, sy = b.height() / h;
        // Example: a 100x50 picture in 200x200 bounds gives sx 2 and sy 4. Fit uses 2, giving
        // 200x100 at y 50. Fill uses 4, giving 400x200 at x -100, spilling past both sides.
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return {b.midX() - w * s / 2, b.midY() - h * s / 2, w * s, h * s};
    }
    case ContentMode::Center:
        // These modes keep the natural size, so a larger picture reaches past the bounds.
        return {b.midX() - w / 2, b.midY() - h / 2, w, h};
    case ContentMode::Top:
        return {b.midX() - w / 2, b.minY(), w, h};
    case ContentMode::Bottom:
        return {b.midX() - w / 2, b.maxY() - h, w, h};
    case ContentMode::Left:
        return {b.minX(), b.midY() - h / 2, w, h};
    case ContentMode::Right:
        return {b.maxX() - w, b.midY() - h / 2, w, h};
    case ContentMode::TopLeft:
        return {b.minX(), b.minY(), w, h};
    case ContentMode::TopRight:
        return {b.maxX() - w, b.minY(), w, h};
    case ContentMode::BottomLeft:
        return {b.minX(), b.maxY() - h, w, h};
    case ContentMode::BottomRight:
        return {b.maxX() - w, b.maxY() - h, w, h};
    }
    return b;
}

void ImageView::draw(Canvas& canvas, const Rect&)
{
    const ImagePtr& image = shown();
    if (!image)
        return;
    const Rect where = placement(image->size(), bounds(), contentMode());
    // A template picture is drawn as a copy tinted with the current tint colour.
    if (image->renderingMode() == ImageRenderingMode::AlwaysTemplate)
        canvas.drawImage(tintedImage(*image, tintColor()), where);
    else
        canvas.drawImage(*image, where);
}

} // namespace kit
