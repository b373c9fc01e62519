#pragma once
// The clocks benchmarks read: the wall clock, and this thread's processor time, which leaves out the
// time other programs had the processor.
#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to);
double millisecondsSince(Clock::time_point start);
double threadMilliseconds();

} // namespace bench
