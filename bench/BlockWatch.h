#pragma once
// How long the main loop was held by one piece of work while watched, when no frame could have been
// drawn: a 1 ms repeating timer on the loop notes the longest wait between two of its turns (wall
// clock: on a busy machine it also holds the time other programs had the processor) and the most
// processor time the main thread spent between two turns (the block itself).
#include "kit/foundation/RunLoop.h"

#include "Clocks.h"

namespace bench {

class BlockWatch {
public:
    // Watches from here until stop().
    BlockWatch();
    ~BlockWatch();
    BlockWatch(const BlockWatch&) = delete;
    BlockWatch& operator=(const BlockWatch&) = delete;

    void stop();
    double longestMilliseconds() const { return longest_; }
    double longestProcessorMilliseconds() const { return longestProcessor_; }

private:
    void tick();

    kit::RunLoop::TimerId timer_ = 0;
    Clock::time_point last_;
    double lastProcessor_ = 0;
    double longest_ = 0;
    double longestProcessor_ = 0;
};

} // namespace bench
