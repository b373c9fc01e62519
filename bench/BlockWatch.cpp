/*
 * A 1 ms repeating timer on the main loop calls tick(), which keeps the largest gap between two
 * turns, both in wall-clock time and in this thread's processor time.
 */
#include "BlockWatch.h"

#include <algorithm>

namespace bench {

BlockWatch::BlockWatch() : last_(Clock::now()), lastProcessor_(threadMilliseconds())
{
    timer_ = kit::RunLoop::main().schedule(
        0.001, [this] { tick(); }, 0.001);
}

BlockWatch::~BlockWatch()
{
    kit::RunLoop::main().cancel(timer_);
}

void BlockWatch::stop()
{
    // A last reading before cancelling, so the stretch since the previous turn is counted too.
    tick();
    kit::RunLoop::main().cancel(timer_);
}

void BlockWatch::tick()
{
    const auto now = Clock::now();
    const double processor = threadMilliseconds();
    longest_ = std::max(longest_, millisecondsBetween(last_, now));
    longestProcessor_ = std::max(longestProcessor_, processor - lastProcessor_);
    last_ = now;
    lastProcessor_ = processor;
}

} // namespace bench
