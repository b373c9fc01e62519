#pragma once
// Where the phone's picture goes on the desk: a window that fits the display, and the picture kept
// at the phone's proportions inside whatever size the window is given.
#include "kit/graphics/Geometry.h"

namespace kit::sim {

// The window's first size for a phone picture of `phone` pixels: `scale` times it when a scale is
// given (above 0), else as large as fits in `usable` without growing past the phone's own size.
Size fittedWindowSize(Size phone, Size usable, double scale);

// The picture's place in a window of the given size: as large as fits, centred, proportions kept.
Rect letterbox(Size window, Size phone);

} // namespace kit::sim
