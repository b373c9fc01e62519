/*
 * Reads and writes single parts of a view's frame. Each setter copies the frame, changes one field
 * and sets the whole frame back; each getter narrows the frame's value to a float.
 */
#include "app/Library/Category/UIView+FrameAdditions.h"

namespace UIView {

float y(const kit::View& view)
{
    return static_cast<float>(view.frame().minY());
}
float width(const kit::View& view)
{
    return static_cast<float>(view.frame().width());
}
float height(const kit::View& view)
{
    return static_cast<float>(view.frame().height());
}

void setX(kit::View& view, float x)
{
    kit::Rect frame = view.frame();
    frame.origin.x = x;
    view.setFrame(frame);
}

void setY(kit::View& view, float y)
{
    // Only the origin moves; the size is kept, so the view is not resized.
    kit::Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

void setWidth(kit::View& view, float width)
{
    kit::Rect frame = view.frame();
    frame.size.width = width;
    view.setFrame(frame);
}

void setHeight(kit::View& view, float height)
{
    kit::Rect frame = view.frame();
    frame.size.height = height;
    view.setFrame(frame);
}

} // namespace UIView
