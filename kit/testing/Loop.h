#pragma once
// The run loop and the manual clock, as a test moves them, and pictures of what is on screen.
#include <string>

namespace kit {
class View;
}

namespace kit::testing {

// Runs posted work, due timers and pending layout until nothing more is ready.
void runUntilIdle();
// Moves the manual clock on (starting one at the current time if the loop has none), running each
// timer as it falls due.
void advance(double seconds);
// The view laid out and drawn at the main screen's scale, written as a PNG. False when the file
// cannot be written.
bool snapshot(View& view, const std::string& path);

} // namespace kit::testing
