/*
 * Sets up a borderless field on a card background and places both its shown text and its editing
 * text inside contentEdgeInsets.
 */
#include "app/Library/Widget/DDTextField.h"

#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"

DDTextField::DDTextField(const kit::Rect& frame) : kit::TextField(frame)
{
    setBorderStyle(kit::TextBorderStyle::None);
    setFont(UIFont::customFontOfSize(15));
    setBackground(UIImage::dd_cardImageWithInsets({1, -1, 1, -1}, 0, std::nullopt));
}

void DDTextField::setContentEdgeInsets(const kit::EdgeInsets& insets)
{
    contentEdgeInsets_ = insets;
    // The field needs a redraw, a new layout and a new natural size, because the insets move the
    // text and change how much room it needs.
    setNeedsDisplay();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

kit::Rect DDTextField::textRectForBounds(const kit::Rect& bounds) const
{
    return bounds.inset(contentEdgeInsets_);
}

kit::Rect DDTextField::editingRectForBounds(const kit::Rect& bounds) const
{
    return bounds.inset(contentEdgeInsets_);
}
