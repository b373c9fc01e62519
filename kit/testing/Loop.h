#pragma once
// The run loop and the manual clock, as a test moves them, and pictures of what is on screen.
#include <functional>
#include <string>

namespace kit {
class View;
}

namespace kit::testing {

// Runs posted work, due timers and pending layout until nothing more is ready.
void runUntilIdle();
// Runs the main loop until done() holds, waiting for work of other threads and the network: answers
// done(). It gives up only after the suite's wait guard, far beyond what a busy machine under the
// sanitizers takes and far below ctest's time-out for the whole program, so that a wait that never
// comes true fails where the caller checks it. It never moves a manual clock: what only that clock
// brings about needs advance(), and a wait for it would run into the guard.
bool runUntil(const std::function<bool()>& done);
// The guard's time, in seconds, for waits of a test's own (a future, a condition variable).
double guardSeconds();
// Moves the manual clock on (starting one at the current time if the loop has none), running each
// timer as it falls due.
void advance(double seconds);
// The view laid out and drawn at the main screen's scale, written as a PNG. False when the file
// cannot be written.
bool snapshot(View& view, const std::string& path);

} // namespace kit::testing
