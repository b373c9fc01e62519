#pragma once
// A timer on the main run loop. The loop keeps a scheduled timer alive, as the platform does:
// dropping the pointer does not stop it; invalidate() does, and a one-shot timer ends after firing.
#include "kit/foundation/RunLoop.h"

#include <atomic>
#include <functional>
#include <memory>

namespace kit {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // First fires `interval` seconds from now on the main loop's clock; then every interval when repeating.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);

    void invalidate();
    // A token that invalidates the timer when cancelled or dropped: how a screen keeps it in its bag.
    [[nodiscard]] Cancellable invalidationToken();
    bool isValid() const { return valid_; }
    double timeInterval() const { return interval_; }

private:
    Timer(double interval, bool repeats, Callback callback);
    void fire();

    double interval_;
    bool repeats_;
    Callback callback_;
    std::atomic<bool> valid_ = true;
    RunLoop::TimerId id_ = 0;
};

} // namespace kit
