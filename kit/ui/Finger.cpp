/*
 * One-finger input built on Window::sendEvent. A Finger keeps a shared Touch and a weak reference
 * to its window, and sends that same Touch through the began, moved and ended phases. The gesture
 * helpers put runUntilIdle between those phases, so reactions to one phase run before the next.
 */
#include "kit/ui/Finger.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Window.h"

namespace kit {
namespace {

RunLoop& loop()
{
    return RunLoop::main();
}

} // namespace

Window* windowAt(Point screenPoint)
{
    auto windows = Window::windows();
    // Windows are tried from the end of the list, so a later window wins over an earlier one at
    // the same point.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* window = *it;
        if (!window->isHidden() && window->hitTest(inWindow(*window, screenPoint)))
            return window;
    }
    return nullptr;
}

Point inWindow(const Window& window, Point screenPoint)
{
    const Point origin = window.frame().origin;
    // For example, screen point (100, 300) in a window whose frame starts at (0, 200) gives (100,
    // 100).
    return {screenPoint.x - origin.x, screenPoint.y - origin.y};
}

Finger::Finger(Window& window, Point at, int tapCount)
    : touch_(std::make_shared<Touch>(at, loop().now(), tapCount)), window_(window.weak_from_this())
{
    window.sendEvent({touch_});
}

Finger Finger::onScreen(Point at)
{
    Window* window = windowAt(at);
    return window ? Finger(*window, inWindow(*window, at)) : Finger();
}

Window* Finger::window() const
{
    // window_ was taken from a Window in the constructor, so the downcast from View holds.
    return isDown() ? static_cast<Window*>(window_.lock().get()) : nullptr;
}

void Finger::moveTo(Point at)
{
    Window* window = this->window();
    if (!window)
        return;
    touch_->moveTo(at, loop().now());
    touch_->setPhase(TouchPhase::Moved);
    window->sendEvent({touch_});
}

void Finger::slideTo(Point at, int steps, double stepSeconds)
{
    if (!isDown())
        return;
    const Point from = touch_->location(nullptr);
    for (int i = 1; i <= steps; ++i) {
        if (loop().hasManualClock())
            loop().advance(stepSeconds);
        // t runs from 1/steps to 1, so the last step lands exactly on `at`; with 10 steps the
        // first move covers a tenth of the way. A steps value of 0 or less makes no move.
        const double t = double(i) / steps;
        moveTo({from.x + (at.x - from.x) * t, from.y + (at.y - from.y) * t});
        loop().runUntilIdle();
    }
}

void Finger::up()
{
    Window* window = this->window();
    if (!window)
        return;
    // Stamps the lift with the current time at the last location, so the ended touch carries its
    // own timestamp.
    touch_->moveTo(touch_->location(nullptr), loop().now());
    touch_->setPhase(TouchPhase::Ended);
    window->sendEvent({touch_});
    // Dropping the touch makes isDown false, so a second up() or moveTo() does nothing.
    touch_ = nullptr;
}

void tap(Window& window, Point at, int tapCount)
{
    Finger finger(window, at, tapCount);
    loop().runUntilIdle();
    finger.up();
    loop().runUntilIdle();
}

void swipe(Window& window, Point from, Point to, int steps, double stepSeconds)
{
    Finger finger(window, from);
    loop().runUntilIdle();
    finger.slideTo(to, steps, stepSeconds);
    finger.up();
    loop().runUntilIdle();
}

} // namespace kit
