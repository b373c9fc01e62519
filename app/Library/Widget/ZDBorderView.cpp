/*
 * Draws a one-point stroke in the border colour along each edge whose bit is set in the mask.
 * Either setter asks for a redraw, so a change shows on the next draw.
 */
#include "app/Library/Widget/ZDBorderView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"

ZDBorderView::ZDBorderView(const kit::Rect& frame) : kit::View(frame), borderColor_(UIColor::dd_separatorColor())
{
    setBackgroundColor({1, 1, 1, 1});
}

void ZDBorderView::setBorderType(unsigned type)
{
    borderType_ = type;
    setNeedsDisplay();
}

void ZDBorderView::setBorderColor(kit::Color color)
{
    borderColor_ = color;
    setNeedsDisplay();
}

void ZDBorderView::draw(kit::Canvas& canvas, const kit::Rect& rect)
{
    // These two values set no edge bit, so nothing is stroked.
    if (borderType_ == 0 || borderType_ == 1)
        return;
    // Clockwise from the top-left corner, moving without a line over the edges that are left out.
    const kit::Point corners[] = {
        {rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()}, {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
    const unsigned edges[] = {Top, Right, Bottom, Left};
    kit::Path path;
    path.lineWidth = 1;
    path.moveTo(corners[0]);
    // For example, Top | Bottom (10) draws from top-left to top-right, moves to bottom-right,
    // draws to bottom-left, then moves back to the start. The sides without a bit get no line.
    for (int i = 0; i < 4; ++i) {
        const kit::Point to = corners[(i + 1) % 4];
        if (hasBorderWithType(edges[i]))
            path.lineTo(to);
        else
            path.moveTo(to);
    }
    canvas.stroke(path, borderColor_);
}
