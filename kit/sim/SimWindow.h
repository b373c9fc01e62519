#pragma once
// The simulator's desktop window: the phone's screen, driven by mouse, wheel and keys. It fits the
// display unless given a scale, and a resize keeps the phone's proportions.

#include "kit/graphics/Image.h"

namespace kit::sim {

// The screen as the window shows it: every window laid out, then all drawn.
Image drawFrame();

// Runs until the window is closed; the process's exit status. `scale` (above 0) sizes the window to
// that many times the phone's pixels; 0 fits it to the display.
int runWindow(double scale);

} // namespace kit::sim
