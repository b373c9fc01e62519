/*
 * Converts steady_clock spans to fractional milliseconds and reads the calling thread's processor
 * time.
 */
#include "Clocks.h"

#include <ctime>

namespace bench {

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double millisecondsSince(Clock::time_point start)
{
    return millisecondsBetween(start, Clock::now());
}

double threadMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // For example, 2 s and 500,000 ns give 2000.5 ms.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace bench
