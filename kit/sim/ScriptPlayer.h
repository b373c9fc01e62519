#pragma once
// Plays a script on the shown windows. Waits move the run loop's manual clock (started at the
// current time when the loop has none), so a script takes no real time and runs the same each time.
#include "kit/sim/Script.h"

#include <string>

namespace kit::sim {

// Empty when every step was done, else why the first one that could not be done failed ("line N: ...").
std::string play(const Script& script);

} // namespace kit::sim
