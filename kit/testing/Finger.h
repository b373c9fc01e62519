#pragma once
// A finger for tests. Every gesture goes through the window's hit testing and touch delivery, so a
// hidden, covered or disabled view reacts exactly as it would under a real finger: not at all. After
// each gesture the run loop runs until idle.
#include "kit/graphics/Geometry.h"

#include <string_view>

namespace kit {
class View;
class Window;
} // namespace kit

namespace kit::testing {

// On a view: at the centre of the part of it that shows in its window. A view in no shown window,
// or with nothing showing, is a test error reported to GoogleTest and gets no touch.
void tap(View& view);
// At a point in the window's coordinates.
void tap(Window& window, Point point);
void doubleTap(View& view);
void doubleTap(Window& window, Point point);
// Holds the finger down while the manual clock moves on by `seconds` (a manual clock is started at
// the current time if the loop has none), then lifts it.
void longPress(View& view, double seconds);
void longPress(Window& window, Point point, double seconds);
// Down at `from`, `steps` moves in a straight line to `to`, then up. With the manual clock, each
// move comes 1/60 s after the last, so velocities are finite.
void swipe(Window& window, Point from, Point to, int steps = 10);
// Types into the key window's first responder as the keyboard does; with nothing there to take
// typing, a test error.
void typeText(std::string_view text);

} // namespace kit::testing
