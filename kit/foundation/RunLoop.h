#pragma once
// The main run loop: user events, request completions, timers and delayed work all run here.
// Time comes from the loop's clock (Unix seconds): real in the app, manual in tests.
#include "kit/foundation/Cancellable.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace kit {

class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;
    using WatchId = std::uint64_t;
    // poll's events (POLLIN, POLLOUT, ...) that are ready on a watched file descriptor.
    using Ready = std::function<void(short events)>;

    // The loop of the thread that first asks for it (the program's or the test's main thread).
    static RunLoop& main();

    double now() const;
    // Replaces the real clock by a manual one starting at the given Unix time.
    void useManualClock(double unixTime);
    bool hasManualClock() const;
    // Manual clock only: moves time forward, running each timer as it falls due, in order.
    void advance(double seconds);

    // The loop's own plumbing for the kit; code above it uses dispatchAsyncMain and dispatchAfter.
    // Safe from any thread.
    void post(Task task);
    // Runs once after delay seconds, then every repeatInterval seconds when that is above 0.
    TimerId schedule(double delay, Task task, double repeatInterval = 0);
    void cancel(TimerId id);

    // File descriptors the loop waits on along with its work (sockets, timer fds); the loop's own
    // thread only. `ready` runs on the loop when the descriptor is ready for any of `events`, in
    // whichever run or wait of the loop sees it first. Watching is real time, manual clock or not.
    WatchId watch(int fd, short events, Ready ready);
    void unwatch(WatchId id);

    bool isCurrentThread() const { return std::this_thread::get_id() == owner_; }

    // Runs posted tasks and due timers until nothing more is ready; does not wait.
    void runUntilIdle();
    // Runs the loop, waiting for work from other threads, until done() holds or limitSeconds of
    // real time have passed. Answers done(). Each caller knows how long it can wait.
    bool runUntil(const std::function<bool()>& done, double limitSeconds);
    // Runs until quit().
    void run();
    void quit();

private:
    RunLoop();
    struct Timer {
        double fireTime;
        double interval;
        Task task;
    };
    bool runReadyWork();
    bool runOneDueTimer(double at);
    double nextFireTime();
    void waitForWork(double maxSeconds);
    // Polls the watched descriptors (and the wake-up descriptor when waiting) for at most
    // timeoutMs and runs the ready ones; answers whether any ran.
    bool pollWatches(int timeoutMs, bool waiting);
    void wakeIfWaiting(bool waiting);

    struct Watch {
        int fd;
        short events;
        Ready ready;
    };

    std::thread::id owner_;
    mutable std::mutex mutex_;
    int wakeFd_ = -1; // an eventfd other threads write to end the loop's wait
    bool waiting_ = false;
    std::deque<Task> posted_;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimerId_ = 1;
    bool manual_ = false;
    double manualNow_ = 0;
    bool quit_ = false;
    std::map<WatchId, Watch> watches_; // the loop's thread only
    WatchId nextWatchId_ = 1;
};

// Work for the main loop's next turn, and for a later time on its clock. Safe from any thread; the
// token may be cancelled from any thread too. Call detach() on it to let the work run whatever happens.
[[nodiscard]] Cancellable dispatchAsyncMain(RunLoop::Task task);
[[nodiscard]] Cancellable dispatchAfter(double seconds, RunLoop::Task task);

} // namespace kit
