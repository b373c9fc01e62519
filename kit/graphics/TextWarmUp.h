#pragma once
// Text's one-time costs, paid while nobody waits. The first text a process lays out sets up
// fontconfig and opens the faces' files, and the first at each size loads that font and its glyphs:
// tens of milliseconds on the main loop, under whatever screen happens to come first.
#include <functional>

namespace kit {

// The shared part (fontconfig, the faces, each size's glyphs) on a background thread; then the
// main thread's own fonts, one per turn of the main loop, so no turn is held long. `done` runs on
// the main loop once all of it is warm.
void warmUpText(std::function<void()> done = {});

} // namespace kit
