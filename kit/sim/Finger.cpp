/*
 * Simulates one touch. down() finds the visible window that takes the point, and until up() ends
 * the touch, every event goes to that window alone in that window's coordinates.
 */
#include "kit/sim/Finger.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit::sim {

Window* windowAt(Point screenPoint)
{
    auto windows = Window::windows();
    // Walks the list from its end, so a later window wins over an earlier one at the same point.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* window = *it;
        const Point origin = window->frame().origin;
        if (!window->isHidden() && window->hitTest({screenPoint.x - origin.x, screenPoint.y - origin.y}))
            return window;
    }
    return nullptr;
}

void Finger::down(Point at)
{
    // Landing while already down lifts the old touch first.
    if (touch_)
        up();
    window_ = windowAt(at);
    if (!window_)
        return;
    const Point origin = window_->frame().origin;
    touch_ = std::make_shared<Touch>(Point{at.x - origin.x, at.y - origin.y}, RunLoop::main().now());
    window_->sendEvent({touch_});
}

void Finger::send(Point at)
{
    // The window may have gone while the finger was down.
    const auto windows = Window::windows();
    if (std::find(windows.begin(), windows.end(), window_) == windows.end()) {
        touch_.reset();
        return;
    }
    const Point origin = window_->frame().origin;
    touch_->moveTo({at.x - origin.x, at.y - origin.y}, RunLoop::main().now());
    window_->sendEvent({touch_});
}

void Finger::move(Point to)
{
    if (!touch_)
        return;
    touch_->setPhase(TouchPhase::Moved);
    send(to);
}

void Finger::up()
{
    if (!touch_)
        return;
    // Converts the touch's window location back to screen coordinates, because send() subtracts
    // the window origin again.
    const Point origin = window_->frame().origin;
    const Point at = touch_->location(nullptr);
    touch_->setPhase(TouchPhase::Ended);
    send({at.x + origin.x, at.y + origin.y});
    touch_.reset();
}

} // namespace kit::sim
