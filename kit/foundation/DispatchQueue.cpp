#include "kit/foundation/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kit {

// Shared by the queue and its workers, so a worker can outlive a queue released from its own task.
struct DispatchQueue::State {
    std::string label;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    bool stopping = false;
    std::vector<std::thread> workers;

    static void work(std::shared_ptr<State> state)
    {
        for (;;) {
            Task task;
            {
                std::unique_lock lock(state->mutex);
                state->wake.wait(lock, [&] { return state->stopping || !state->tasks.empty(); });
                if (state->tasks.empty())
                    return;
                task = std::move(state->tasks.front());
                state->tasks.pop_front();
            }
            task();
        }
    }
};

DispatchQueue::DispatchQueue(std::string label, unsigned workers) : state_(std::make_shared<State>())
{
    state_->label = std::move(label);
    for (unsigned i = 0; i < workers; ++i)
        state_->workers.emplace_back(State::work, state_);
}

DispatchQueue::~DispatchQueue()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& worker : state_->workers) {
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
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    state_->wake.notify_one();
}

const std::string& DispatchQueue::label() const
{
    return state_->label;
}

} // namespace kit
