/*
 * Draws a circle whose radius makes it touch the top 1 point down and pass through both sides 1
 * point below the bottom. For 44×13 the radius is 6.5 + 1936 / 104 ≈ 25.1, and clipping to the
 * bounds leaves only its cap; setting either colour redraws.
 */
#include "app/Main/DDArcLineView.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

DDArcLineView::DDArcLineView(const kit::Rect& frame) : kit::View(frame)
{
    setBackgroundColor(kit::Color{0, 0, 0, 0});
}

void DDArcLineView::setFillColor(kit::Color color)
{
    fillColor_ = color;
    setNeedsDisplay();
}

void DDArcLineView::setBorderColor(kit::Color color)
{
    borderColor_ = color;
    setNeedsDisplay();
}

double DDArcLineView::circleRadius(kit::Size size)
{
    return size.height / 2 + size.width * size.width / (8 * size.height);
}

void DDArcLineView::draw(kit::Canvas& canvas, const kit::Rect&)
{
    const kit::Size size = bounds().size;
    // A zero height would divide by zero in the radius.
    if (size.width <= 0 || size.height <= 0)
        return;
    const double radius = circleRadius(size);
    kit::Path circle = kit::Path::oval({size.width / 2 - radius, 1, 2 * radius, 2 * radius});
    circle.lineWidth = 1 / kit::Screen::main().scale();
    canvas.save();
    canvas.clip(bounds());
    canvas.fill(circle, fillColor_);
    canvas.stroke(circle, borderColor_);
    canvas.restore();
}
