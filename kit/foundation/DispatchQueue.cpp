#include "kit/foundation/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

// Workers start as tasks need them, and the one that went idle last takes the next task. Every
// thread that has run a task keeps an allocator arena and a stack of its own, so work that comes a
// little at a time (a picture decoded now and then) stays on one warm thread instead of touching
// memory on all of them.
struct DispatchQueue::State {
    struct Sleeper {
        std::condition_variable wake;
        bool woken = false;
    };

    std::string label;
    unsigned maxWorkers = 1;
    std::mutex mutex;
    std::deque<Task> tasks;
    std::vector<Sleeper*> idle; // the most recently idle last
    bool stopping = false;
    std::vector<std::thread> workers;

    static void work(std::shared_ptr<State> state)
    {
        Sleeper me;
        std::unique_lock lock(state->mutex);
        for (;;) {
            if (!state->tasks.empty()) {
                Task task = std::move(state->tasks.front());
                state->tasks.pop_front();
                lock.unlock();
                task();
                task = nullptr; // what it captured goes before the lock is taken again
                lock.lock();
                continue;
            }
            if (state->stopping)
                return;
            me.woken = false;
            state->idle.push_back(&me);
            me.wake.wait(lock, [&] { return me.woken; });
        }
    }

    // Called with the mutex held.
    void wakeOne()
    {
        Sleeper* sleeper = idle.back();
        idle.pop_back();
        sleeper->woken = true;
        sleeper->wake.notify_one();
    }
};

DispatchQueue::DispatchQueue(std::string label, unsigned workers) : state_(std::make_shared<State>())
{
    state_->label = std::move(label);
    state_->maxWorkers = std::max(workers, 1u);
}

DispatchQueue::~DispatchQueue()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        while (!state_->idle.empty())
            state_->wakeOne();
        workers.swap(state_->workers);
    }
    for (auto& worker : workers) {
        if (worker.get_id() == std::this_thread::get_id())
            worker.detach();
        else
            worker.join();
    }
}

std::shared_ptr<DispatchQueue> DispatchQueue::serial(std::string label)
{
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(std::move(label), 1));
}

DispatchQueue& DispatchQueue::global()
{
    // Deliberately leaked: the pool lives for the process and must not hold up its exit.
    static DispatchQueue* pool = new DispatchQueue("global", std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return *pool;
}

void DispatchQueue::async(Task task)
{
    std::lock_guard lock(state_->mutex);
    state_->tasks.push_back(std::move(task));
    if (!state_->idle.empty())
        state_->wakeOne();
    else if (state_->workers.size() < state_->maxWorkers && !state_->stopping)
        state_->workers.emplace_back(State::work, state_);
    // Otherwise every worker is busy, and each looks for more before it sleeps or stops.
}

const std::string& DispatchQueue::label() const
{
    return state_->label;
}

} // namespace kit
