#pragma once
// The status bar: a 20-point band across the top of the window that shows the app's screens, drawn
// over them in the style the screen on top asks for (dark text, or light over dark bars).
#include "kit/ui/controllers/ViewController.h"

namespace kit {

class Canvas;

inline constexpr double StatusBarHeight = 20;

// The style of the screen that shows: the presented chain followed to its top, then each container's
// chosen child (a stack's top screen, the selected tab).
StatusBarStyle statusBarStyleShown(ViewController& root);
// The clock of the run loop and a battery, in the band at the top of a window of the given width.
void drawStatusBar(Canvas& canvas, double width, StatusBarStyle style);

} // namespace kit
