#pragma once
// The simulator's desktop window: the phone's screen at its pixel size, driven by mouse, wheel and keys.

namespace kit::sim {

// Runs until the window is closed; the process's exit status.
int runWindow();

} // namespace kit::sim
