#include "kit/foundation/Timer.h"

#include <algorithm>

namespace kit {
namespace {

// The platform's floor for a repeating interval; keeps a zero interval from spinning the loop.
constexpr double minimumRepeatInterval = 0.0001;

} // namespace

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(repeats ? std::max(interval, minimumRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      callback_(std::move(callback))
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(callback)));
    // The loop's task holds the timer: that is what keeps it alive until invalidated.
    timer->id_ = RunLoop::main().schedule(
        timer->interval_, [timer] { timer->fire(); }, repeats ? timer->interval_ : 0);
    return timer;
}

void Timer::fire()
{
    if (!valid_)
        return;
    // The loop's copy of the task holds this timer while the callback runs, even if it invalidates it.
    if (callback_)
        callback_(*this);
    if (!repeats_)
        valid_ = false;
    if (!valid_)
        RunLoop::main().cancel(id_);
}

void Timer::invalidate()
{
    if (valid_.exchange(false))
        RunLoop::main().cancel(id_);
}

Cancellable Timer::invalidationToken()
{
    std::weak_ptr<Timer> timer = shared_from_this();
    return Cancellable(timer, [timer] {
        if (auto alive = timer.lock())
            alive->invalidate();
    });
}

} // namespace kit
