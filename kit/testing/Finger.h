#pragma once
// Gestures for tests, made with the kit's one finger (kit/ui/Finger.h): after each, the run loop has
// run until idle.
#include "kit/ui/Finger.h"

#include <string_view>

namespace kit {
class View;
} // namespace kit

namespace kit::testing {

// At a point in the window's coordinates, and down-moves-up in a straight line.
using kit::swipe;
using kit::tap;

// On a view: at the centre of the part of it that shows in its window. A view in no shown window,
// or with nothing showing, is a test error reported to GoogleTest and gets no touch.
void tap(View& view);
void doubleTap(View& view);
void doubleTap(Window& window, Point point);
// Holds the finger down while the manual clock moves on by `seconds` (a manual clock is started at
// the current time if the loop has none), then lifts it.
void longPress(View& view, double seconds);
void longPress(Window& window, Point point, double seconds);
// Types with the on-screen keyboard (Keyboard::type), so into the key window's first responder;
// with nothing there to take typing, a test error.
void typeText(std::string_view text);

} // namespace kit::testing
