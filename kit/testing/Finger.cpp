/*
 * Test wrappers around the kit's one-finger gestures. Each view-based gesture first calls aim(),
 * which reports a GoogleTest failure and gives no window when the view cannot be touched;
 * otherwise it runs the matching window-point gesture. A long press starts a manual clock if none
 * runs, so its hold passes without real waiting.
 */
#include "kit/testing/Finger.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kit::testing {
namespace {

RunLoop& loop()
{
    return RunLoop::main();
}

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
    // The centre of the part that shows, not of the whole bounds, so a view half out of sight is
    // touched where it can be seen.
    at = shown.center();
    return window;
}

} // namespace

void tap(View& view)
{
    Point at;
    if (Window* window = aim(view, at))
        tap(*window, at);
}

void doubleTap(Window& window, Point point)
{
    // The second touch carries tap count 2, so receivers see it as the second tap of a double tap.
    tap(window, point, 1);
    tap(window, point, 2);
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
    Finger finger(window, point);
    // The touch-began is handled before time moves, so timers set up in reaction to it exist when
    // advance() runs them.
    loop().runUntilIdle();
    // Moving the clock fires each timer that falls due during the hold, such as a long-press
    // recognizer's.
    loop().advance(seconds);
    finger.up();
    loop().runUntilIdle();
}

void longPress(View& view, double seconds)
{
    Point at;
    if (Window* window = aim(view, at))
        longPress(*window, at, seconds);
}

void typeText(std::string_view text)
{
    if (!Keyboard::shared().type(text)) {
        ADD_FAILURE() << "nothing in the key window takes typing";
        return;
    }
    loop().runUntilIdle();
}

} // namespace kit::testing
