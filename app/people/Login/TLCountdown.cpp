#include "app/people/Login/TLCountdown.h"

#include "kit/foundation/Timer.h"

TLCountdown::~TLCountdown()
{
    stop();
}

void TLCountdown::setSeconds(int seconds)
{
    if (seconds < 0)
        return;
    seconds_ = seconds;
    if (show_)
        show_(seconds);
}

void TLCountdown::begin()
{
    stop();
    // The timer may hold this countdown plainly: the countdown invalidates it before it goes.
    timer_ = kit::Timer::scheduled(1.0, true, [this](kit::Timer&) { tick(); });
}

void TLCountdown::tick()
{
    setSeconds(seconds_ - 1);
    // Nothing is left to count.
    if (seconds_ == 0)
        stop();
}

void TLCountdown::stop()
{
    if (timer_)
        timer_->invalidate();
}
