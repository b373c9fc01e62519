/*
 * Draws the bar as two fills: the track over the whole bounds, then the done part from the left,
 * as wide as the bounds' width times the progress.
 */
#include "kit/ui/controls/ProgressView.h"

#include "kit/graphics/Canvas.h"

#include <algorithm>

namespace kit {

ProgressView::ProgressView(const Rect& frame) : View(frame)
{
}

void ProgressView::setProgress(double progress, bool)
{
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(Color color)
{
    progressTint_ = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(Color color)
{
    trackTint_ = color;
    setNeedsDisplay();
}

void ProgressView::draw(Canvas& canvas, const Rect&)
{
    const Rect& b = bounds();
    canvas.fill(b, trackTint_);
    // At 0 the done part is skipped, so only the track shows.
    if (progress_ > 0)
        canvas.fill(Rect{b.minX(), b.minY(), b.width() * progress_, b.height()}, progressTintColor());
}

} // namespace kit
