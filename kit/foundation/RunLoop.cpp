/*
 * Implements the loop: its posted queue, timers, manual clock and waiting flag are shared with
 * other threads under one mutex, while watches belong to the loop's thread. Each pass drains
 * posted tasks, polls watches without waiting and runs at most one due timer; runUntilIdle repeats
 * passes until one runs nothing. When idle, waitForWork blocks in poll on the watches plus an
 * eventfd, which post, schedule and quit write only when the loop marked itself waiting. Tasks
 * always run with the mutex released, so they may post, schedule or cancel.
 */
#include "kit/foundation/RunLoop.h"

#include "kit/foundation/SharedState.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace kit {
namespace {

double realNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

RunLoop::RunLoop() : owner_(std::this_thread::get_id()), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

RunLoop& RunLoop::main()
{
    // Never destroyed: threads of libraries (the web engine's watcher) may still post at exit.
    static RunLoop& loop = []() -> RunLoop& {
        auto* made = new RunLoop;
        // Back to real time with no timers. Posted work stays: it is the kit's own plumbing too
        // (transfers, the web engine), as are the watches.
        onSharedStateReset([made] {
            // Declared before the lock so the swapped-out timers, and their tasks, are destroyed
            // after the mutex is released.
            std::map<TimerId, Timer> timers;
            std::lock_guard lock(made->mutex_);
            timers.swap(made->timers_);
            made->manual_ = false;
            made->quit_ = false;
        });
        return *made;
    }();
    return loop;
}

double RunLoop::now() const
{
    std::lock_guard lock(mutex_);
    return manual_ ? manualNow_ : realNow();
}

void RunLoop::useManualClock(double unixTime)
{
    std::lock_guard lock(mutex_);
    manual_ = true;
    manualNow_ = unixTime;
}

bool RunLoop::hasManualClock() const
{
    std::lock_guard lock(mutex_);
    return manual_;
}

// Each timer due up to the target runs in fire-time order, moving the manual clock to its own
// time, with ready work drained between; the clock then ends at the target. Example: clock 100,
// advance(10), timers at 103 and 107 run seeing now() 103 then 107, ending at 110.
void RunLoop::advance(double seconds)
{
    double target;
    {
        std::lock_guard lock(mutex_);
        target = manualNow_ + seconds;
    }
    runUntilIdle();
    while (runOneDueTimer(target))
        runUntilIdle();
    {
        std::lock_guard lock(mutex_);
        if (manualNow_ < target)
            manualNow_ = target;
    }
    runUntilIdle();
}

void RunLoop::wakeIfWaiting(bool waiting)
{
    // Only a loop blocked in poll needs the write; work posted while it runs is seen anyway.
    if (waiting) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
    }
}

void RunLoop::post(Task task)
{
    bool waiting;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
        // Read under the same lock as the push: a loop that marks itself waiting later first finds
        // this task in waitForWork's check and does not block.
        waiting = waiting_;
    }
    wakeIfWaiting(waiting);
}

RunLoop::TimerId RunLoop::schedule(double delay, Task task, double repeatInterval)
{
    TimerId id;
    bool waiting;
    {
        std::lock_guard lock(mutex_);
        id = nextTimerId_++;
        double base = manual_ ? manualNow_ : realNow();
        // Negative delays count as zero and the fire time is absolute on the active clock: with
        // the manual clock at 50, a delay of 2.5 fires at 52.5.
        timers_.emplace(id, Timer{base + std::max(0.0, delay), repeatInterval, std::move(task)});
        waiting = waiting_;
    }
    wakeIfWaiting(waiting);
    return id;
}

void RunLoop::cancel(TimerId id)
{
    std::lock_guard lock(mutex_);
    timers_.erase(id);
}

RunLoop::WatchId RunLoop::watch(int fd, short events, Ready ready)
{
    WatchId id = nextWatchId_++;
    watches_.emplace(id, Watch{fd, events, std::move(ready)});
    return id;
}

void RunLoop::unwatch(WatchId id)
{
    watches_.erase(id);
}

bool RunLoop::pollWatches(int timeoutMs, bool waiting)
{
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    fds.reserve(watches_.size() + 1);
    ids.reserve(watches_.size());
    for (const auto& [id, w] : watches_) {
        fds.push_back({w.fd, w.events, 0});
        ids.push_back(id);
    }
    if (waiting)
        fds.push_back({wakeFd_, POLLIN, 0});
    // No ready descriptor or a poll error, an interrupted wait included, ends the pass with
    // nothing run.
    if (poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return false;
    if (waiting && fds.back().revents) {
        std::uint64_t count;
        [[maybe_unused]] auto read = ::read(wakeFd_, &count, sizeof count);
    }
    bool ran = false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An earlier callback may have dropped this watch.
        auto it = watches_.find(ids[i]);
        if (fds[i].revents == 0 || it == watches_.end())
            continue;
        Ready ready = it->second.ready; // the callback may unwatch itself
        ready(fds[i].revents);
        ran = true;
    }
    return ran;
}

// Runs the earliest timer due at or before `at`; with a manual clock, the clock moves to its time.
bool RunLoop::runOneDueTimer(double at)
{
    Task task;
    {
        std::lock_guard lock(mutex_);
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // Picks the smallest fire time at or before at; on a tie the lowest id wins, since
            // only a strictly earlier time replaces the pick.
            if (it->second.fireTime <= at && (due == timers_.end() || it->second.fireTime < due->second.fireTime))
                due = it;
        }
        if (due == timers_.end())
            return false;
        if (manual_ && manualNow_ < due->second.fireTime)
            manualNow_ = due->second.fireTime;
        task = due->second.task;
        // Repeating timers advance from their scheduled time, not from now, so a loop running late
        // can owe several runs, each taken on a later pass.
        if (due->second.interval > 0)
            due->second.fireTime += due->second.interval;
        else
            timers_.erase(due);
    }
    task();
    return true;
}

bool RunLoop::runReadyWork()
{
    bool ran = false;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty())
                break;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
        ran = true;
    }
    if (!watches_.empty() && pollWatches(0, false))
        ran = true;
    // One timer per pass, after all posted work, so work a timer posts runs before the next timer
    // does.
    if (runOneDueTimer(now()))
        ran = true;
    return ran;
}

void RunLoop::runUntilIdle()
{
    while (runReadyWork()) {}
}

double RunLoop::nextFireTime()
{
    std::lock_guard lock(mutex_);
    double next = std::numeric_limits<double>::infinity();
    for (const auto& [id, t] : timers_)
        next = std::min(next, t.fireTime);
    return next;
}

void RunLoop::waitForWork(double maxSeconds)
{
    double wait = maxSeconds;
    if (!hasManualClock())
        wait = std::min(wait, std::max(0.0, nextFireTime() - realNow()));
    {
        std::lock_guard lock(mutex_);
        if (!posted_.empty() || quit_)
            return;
        waiting_ = true;
    }
    // Rounded up so the wait does not end just before a timer falls due, and capped at an hour to
    // fit poll's int: 0.0101 s waits 11 ms.
    pollWatches(static_cast<int>(std::min(std::ceil(wait * 1000), 3'600'000.0)), true);
    std::lock_guard lock(mutex_);
    waiting_ = false;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double limitSeconds)
{
    using clock = std::chrono::steady_clock;
    auto deadline = clock::now() + std::chrono::duration<double>(limitSeconds);
    runUntilIdle();
    while (!done()) {
        double left = std::chrono::duration<double>(deadline - clock::now()).count();
        if (left <= 0)
            return done();
        // Slices of at most 50 ms make done() be rechecked even when nothing wakes the loop.
        waitForWork(std::min(left, 0.05));
        runUntilIdle();
    }
    return true;
}

void RunLoop::run()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
    }
    for (;;) {
        runUntilIdle();
        {
            std::lock_guard lock(mutex_);
            if (quit_)
                return;
        }
        waitForWork(1.0);
    }
}

void RunLoop::quit()
{
    bool waiting;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        waiting = waiting_;
    }
    wakeIfWaiting(waiting);
}

Cancellable dispatchAsyncMain(RunLoop::Task task)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The posted task owns the flag and the token holds it weakly, so once the task has run and
    // been destroyed, cancelling does nothing.
    RunLoop::main().post([cancelled, task = std::move(task)] {
        if (!*cancelled)
            task();
    });
    std::weak_ptr<std::atomic<bool>> pending = cancelled;
    return Cancellable(pending, [pending] {
        if (auto flag = pending.lock())
            *flag = true;
    });
}

Cancellable dispatchAfter(double seconds, RunLoop::Task task)
{
    // The scheduled task holds the marker, so the token knows when the work is over.
    auto marker = std::make_shared<int>();
    RunLoop::TimerId id = RunLoop::main().schedule(seconds, [marker, task = std::move(task)] { task(); });
    // The token tracks the marker the timer's task holds; cancelling removes the timer by id,
    // which does nothing once a one-shot timer has fired.
    return Cancellable(std::weak_ptr<int>(marker), [id] { RunLoop::main().cancel(id); });
}

} // namespace kit
