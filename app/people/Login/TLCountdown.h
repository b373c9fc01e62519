#pragma once
// The wait before an SMS code may be sent again: a count of seconds shown at once, then one less
// each second on the main loop's clock until 0, where the timer stops. The countdown's owner says
// how a count looks on its button. The timer ends with the countdown, so it never keeps a closed
// screen or its button alive. Main thread only.
#include <functional>
#include <memory>

namespace kit {
class Timer;
}

class TLCountdown {
public:
    // Told each count the countdown takes, 0 last.
    using Show = std::function<void(int seconds)>;

    explicit TLCountdown(Show show) : show_(std::move(show)) {}
    ~TLCountdown();
    TLCountdown(const TLCountdown&) = delete;
    TLCountdown& operator=(const TLCountdown&) = delete;

    int seconds() const { return seconds_; }
    // Stores and shows the count; a negative count changes nothing.
    void setSeconds(int seconds);
    // Replaces any running timer with a one-second repeating one that lowers the count.
    void begin();
    // One second gone: the count goes one lower, and the timer stops at 0.
    void tick();
    const std::shared_ptr<kit::Timer>& timer() const { return timer_; }

private:
    void stop();

    Show show_;
    int seconds_ = 0;
    std::shared_ptr<kit::Timer> timer_;
};
