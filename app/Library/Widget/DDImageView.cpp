/*
 * Both constructors run the same set-up, so a view made from a frame or from a picture behaves the
 * same way.
 */
#include "app/Library/Widget/DDImageView.h"

DDImageView::DDImageView(const kit::Rect& frame) : kit::ImageView(frame)
{
    setUp();
}

DDImageView::DDImageView(kit::ImagePtr image) : kit::ImageView(std::move(image))
{
    setUp();
}

void DDImageView::setUp()
{
    setClipsToBounds(true);
    setUserInteractionEnabled(true);
}
