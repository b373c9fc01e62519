/*
 * Draws the spinner as twelve stroked spokes around the centre, each fainter the further it trails
 * the leading spoke. The leading spoke follows the fractional second of the main run loop's clock.
 * Starting and stopping only set the flag and the visibility and ask for a redraw.
 */
#include "kit/ui/controls/ActivityIndicatorView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"

#include <cmath>
#include <numbers>

namespace kit {
namespace {

Color defaultColor(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::Gray ? Color::white(0.5) : Color::white(1);
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View({{0, 0}, sizeFor(style)}), style_(style), color_(defaultColor(style))
{
    // It starts hidden because it starts stopped with hidesWhenStopped on.
    setHidden(true);
}

Size ActivityIndicatorView::sizeFor(ActivityIndicatorStyle style)
{
    return style == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    style_ = style;
    // A new style drops any colour set with setColor.
    color_ = defaultColor(style);
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void ActivityIndicatorView::setColor(Color color)
{
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    hidesWhenStopped_ = hides;
    // While animating, the new setting waits for stopAnimating.
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating()
{
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::draw(Canvas& canvas, const Rect&)
{
    constexpr int spokes = 12;
    const Rect& b = bounds();
    const double radius = std::min(b.width(), b.height()) / 2;
    // E.g. at now 12.25, fmod gives 0.25 and lead is 3, so spoke 3 is brightest.
    const int lead = animating_ ? int(std::fmod(RunLoop::main().now(), 1.0) * spokes) : 0;
    for (int i = 0; i < spokes; ++i) {
        // Spoke 0 points towards negative y; each spoke runs from 45% to 90% of the radius.
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const double c = std::cos(angle), s = std::sin(angle);
        Path spoke;
        spoke.moveTo({b.midX() + c * radius * 0.45, b.midY() + s * radius * 0.45});
        spoke.lineTo({b.midX() + c * radius * 0.9, b.midY() + s * radius * 0.9});
        spoke.lineWidth = radius * 0.18;
        // Spokes behind the leading one fade out.
        const int behind = (lead - i + spokes) % spokes;
        Color color = color_;
        // behind runs from 0 to 11, so alpha falls from full for the leading spoke to 30% for
        // behind 11.
        color.alpha *= 1.0 - 0.7 * behind / (spokes - 1);
        canvas.stroke(spoke, color);
    }
}

} // namespace kit
