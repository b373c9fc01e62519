/*
 * Narrows the pan to drags that start at a chosen window edge. touchesBegan lets the pan
 * bookkeeping run first, then notes which chosen edges lie within edgeWidth of the first finger,
 * failing when there are none. canBeginWith, asked once the fingers have travelled far enough,
 * requires the movement to point mainly away from one of those edges. reset clears them.
 */
#include "kit/ui/gestures/ScreenEdgePanGestureRecognizer.h"

#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <cmath>

namespace kit {

void ScreenEdgePanGestureRecognizer::touchesBegan(const Touches& touches)
{
    PanGestureRecognizer::touchesBegan(touches);
    // Goes on only when the touches just down are all the tracked ones, so a finger added later
    // does not retest the edges.
    if (trackedTouches().size() != touches.size())
        return;
    const View* owner = view();
    const Window* window = owner ? owner->window() : nullptr;
    if (!window)
        return setState(GestureState::Failed);
    const Point p = touches.front()->location(nullptr);
    const Rect& b = window->bounds();
    startEdges_ = RectEdge::None;
    // A corner sets two edges: a finger at (5, 5) in a window at the origin is near both Top and
    // Left.
    if (p.y - b.minY() <= edgeWidth)
        startEdges_ |= RectEdge::Top;
    if (p.x - b.minX() <= edgeWidth)
        startEdges_ |= RectEdge::Left;
    if (b.maxY() - p.y <= edgeWidth)
        startEdges_ |= RectEdge::Bottom;
    if (b.maxX() - p.x <= edgeWidth)
        startEdges_ |= RectEdge::Right;
    startEdges_ &= edges_;
    if (startEdges_ == RectEdge::None)
        setState(GestureState::Failed);
}

bool ScreenEdgePanGestureRecognizer::canBeginWith(Point t) const
{
    const bool horizontal = std::abs(t.x) > std::abs(t.y);
    return ((startEdges_ & RectEdge::Left) && horizontal && t.x > 0) ||
        ((startEdges_ & RectEdge::Right) && horizontal && t.x < 0) ||
        ((startEdges_ & RectEdge::Top) && !horizontal && t.y > 0) ||
        ((startEdges_ & RectEdge::Bottom) && !horizontal && t.y < 0);
}

void ScreenEdgePanGestureRecognizer::reset()
{
    PanGestureRecognizer::reset();
    startEdges_ = RectEdge::None;
}

} // namespace kit
