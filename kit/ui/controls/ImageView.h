#pragma once
// A view that shows a picture (or its highlighted picture while highlighted), placed in the bounds
// by the content mode. A stretchable picture stretches with its caps kept; a template picture
// (AlwaysTemplate) is drawn in the tint colour. Image views take no touches unless switched on.
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

namespace kit {

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    // Sized to the picture.
    explicit ImageView(ImagePtr image);

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image);
    const ImagePtr& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImagePtr image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // The picture's size in points; none without a picture.
    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;

    // Where a picture of the given size goes in the bounds under a content mode.
    static Rect placement(Size image, const Rect& bounds, ContentMode mode);

private:
    const ImagePtr& shown() const { return highlighted_ && highlightedImage_ ? highlightedImage_ : image_; }

    ImagePtr image_;
    ImagePtr highlightedImage_;
    bool highlighted_ = false;
};

} // namespace kit
