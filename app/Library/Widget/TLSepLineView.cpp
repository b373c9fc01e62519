/*
 * Both constructors end with the separator picture shown, and the second never uses its picture
 * argument.
 */
#include "app/Library/Widget/TLSepLineView.h"

#include "app/Library/Category/UIImage+Additions.h"

TLSepLineView::TLSepLineView(const kit::Rect& frame) : kit::ImageView(frame)
{
    setImage(UIImage::dd_sepLineImage());
}

TLSepLineView::TLSepLineView(const kit::ImagePtr&) : kit::ImageView(UIImage::dd_sepLineImage())
{
}
