#pragma once
// Plays a script on the shown windows. Waits move the run loop's manual clock (started at the
// current time when the loop has none), so a script takes no real time and runs the same each time;
// only `waitfor` and `sleep` may also give real time, when asked to.
#include "kit/sim/Script.h"

#include <string>

namespace kit::sim {

// How `waitfor` and `sleep` let time pass: on the manual clock alone (tests), or also in real time so
// that work on other threads, such as requests to a real service, can come back (the headless
// simulator).
enum class Waiting { ManualClock, AlsoRealTime };

// Empty when every step was done, else why the first one that could not be done failed:
// "line N (the step as written): why".
std::string play(const Script& script, Waiting waiting = Waiting::ManualClock);

} // namespace kit::sim
