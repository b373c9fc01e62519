/*
 * Strokes a full-circle track around the bounds' centre and, over it, an arc for the progress,
 * both with the same thickness; each setter stores its value and asks for a redraw.
 */
#include "kit/ui/controls/CircularProgressView.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"

#include <algorithm>
#include <numbers>

namespace kit {

CircularProgressView::CircularProgressView(const Rect& frame) : View(frame)
{
}

void CircularProgressView::setProgress(double progress, bool)
{
    // Out-of-range values are clamped, so 1.5 draws a full ring.
    progress_ = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void CircularProgressView::setThickness(double points)
{
    thickness_ = points;
    setNeedsDisplay();
}

void CircularProgressView::setTrackTintColor(Color color)
{
    trackTint_ = color;
    setNeedsDisplay();
}

void CircularProgressView::setProgressTintColor(Color color)
{
    progressTint_ = color;
    setNeedsDisplay();
}

void CircularProgressView::draw(Canvas& canvas, const Rect&)
{
    const Rect& b = bounds();
    // The radius is pulled in by half the line width so the stroke stays inside the bounds: a
    // 40×30 view with thickness 4 gets radius 13. With no room left, nothing is drawn.
    const double radius = std::min(b.width(), b.height()) / 2 - thickness_ / 2;
    if (radius <= 0)
        return;
    // Progress starts at twelve o'clock, a quarter turn back from angle zero.
    const double top = -std::numbers::pi / 2;
    Path track;
    track.addArc(b.center(), radius, 0, 2 * std::numbers::pi, true);
    track.lineWidth = thickness_;
    canvas.stroke(track, trackTint_);
    if (progress_ <= 0)
        return;
    Path done;
    done.addArc(b.center(), radius, top, top + 2 * std::numbers::pi * progress_, true);
    done.lineWidth = thickness_;
    canvas.stroke(done, progressTint_);
}

} // namespace kit
