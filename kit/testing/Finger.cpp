#include "kit/testing/Finger.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/ui/controls/TextInput.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace kit::testing {
namespace {

constexpr double frame = 1.0 / 60;

RunLoop& loop() { return RunLoop::main(); }

// Where a finger aimed at the view lands, or none when it cannot be aimed at.
Window* aim(const View& view, Point& at)
{
    Window* window = view.window();
    if (!window || window->isHidden()) {
        ADD_FAILURE() << "the view is in no shown window";
        return nullptr;
    }
    const Rect shown = visibleRect(view);
    if (shown.isEmpty()) {
        ADD_FAILURE() << "no part of the view shows in its window";
        return nullptr;
    }
    at = shown.center();
    return window;
}

std::shared_ptr<Touch> down(Window& window, Point point, int tapCount = 1)
{
    auto touch = std::make_shared<Touch>(point, loop().now(), tapCount);
    window.sendEvent({touch});
    loop().runUntilIdle();
    return touch;
}

void lift(Window& window, const std::shared_ptr<Touch>& touch)
{
    touch->moveTo(touch->location(nullptr), loop().now());
    touch->setPhase(TouchPhase::Ended);
    window.sendEvent({touch});
    loop().runUntilIdle();
}

} // namespace

void tap(Window& window, Point point) { lift(window, down(window, point)); }

void tap(View& view)
{
    Point at;
    if (Window* window = aim(view, at))
        tap(*window, at);
}

void doubleTap(Window& window, Point point)
{
    lift(window, down(window, point, 1));
    lift(window, down(window, point, 2));
}

void doubleTap(View& view)
{
    Point at;
    if (Window* window = aim(view, at))
        doubleTap(*window, at);
}

void longPress(Window& window, Point point, double seconds)
{
    if (!loop().hasManualClock())
        loop().useManualClock(loop().now());
    auto touch = down(window, point);
    loop().advance(seconds);
    lift(window, touch);
}

void longPress(View& view, double seconds)
{
    Point at;
    if (Window* window = aim(view, at))
        longPress(*window, at, seconds);
}

void swipe(Window& window, Point from, Point to, int steps)
{
    auto touch = down(window, from);
    for (int i = 1; i <= steps; ++i) {
        if (loop().hasManualClock())
            loop().advance(frame);
        const double t = double(i) / steps;
        touch->moveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, loop().now());
        touch->setPhase(TouchPhase::Moved);
        window.sendEvent({touch});
        loop().runUntilIdle();
    }
    lift(window, touch);
}

void typeText(std::string_view text)
{
    Window* window = Window::keyWindow();
    auto input = window ? dynamic_cast<TextInput*>(window->firstResponder()) : nullptr;
    if (!input) {
        ADD_FAILURE() << "nothing in the key window takes typing";
        return;
    }
    input->insertText(text);
    loop().runUntilIdle();
}

} // namespace kit::testing
