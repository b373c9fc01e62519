/*
 * Draws a centred row of page dots and turns taps into one-page steps. Every setter keeps the
 * current page in range and asks for a redraw. A tap that would leave the range changes nothing
 * and sends no event.
 */
#include "kit/ui/controls/PageControl.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Touch.h"

#include <algorithm>

namespace kit {

PageControl::PageControl(const Rect& frame) : Control(frame)
{
}

void PageControl::setNumberOfPages(int pages)
{
    numberOfPages_ = std::max(0, pages);
    // With no pages, the current page is 0.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(int page)
{
    currentPage_ = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(Color color)
{
    pageTint_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(Color color)
{
    currentTint_ = color;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0)
        return {0, height};
    // Three pages: 3 × 7 + 2 × 9 = 39 points wide, always 37 high.
    return {pages * dotSize + (pages - 1) * dotSpacing, height};
}

std::shared_ptr<View> PageControl::hitTest(Point point)
{
    // Returning no view lets touches reach whatever lies beneath while nothing shows.
    return showsNothing() ? nullptr : Control::hitTest(point);
}

void PageControl::touchEndedInside(const Touch& touch)
{
    // The halves are split at the bounds' centre, not at the centre of the dots.
    const int next = touch.location(this).x >= bounds().midX() ? currentPage_ + 1 : currentPage_ - 1;
    if (next < 0 || next >= numberOfPages_)
        return;
    setCurrentPage(next);
    sendActions(ControlEvents::ValueChanged);
}

void PageControl::draw(Canvas& canvas, const Rect&)
{
    if (showsNothing() || numberOfPages_ == 0)
        return;
    const Rect& b = bounds();
    const double width = sizeForNumberOfPages(numberOfPages_).width;
    double x = b.midX() - width / 2;
    const double y = b.midY() - dotSize / 2;
    for (int i = 0; i < numberOfPages_; ++i, x += dotSize + dotSpacing)
        canvas.fill(Path::oval({x, y, dotSize, dotSize}), i == currentPage_ ? currentTint_ : pageTint_);
}

} // namespace kit
