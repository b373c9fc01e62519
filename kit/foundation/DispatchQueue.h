#pragma once
// Background work queues: serial queues with one worker each, and one shared global pool.
#include <functional>
#include <memory>
#include <string>

namespace kit {

class DispatchQueue {
public:
    using Task = std::function<void()>;

    // One worker thread; tasks run one at a time, in the order given.
    static std::shared_ptr<DispatchQueue> serial(std::string label);
    // A small pool shared by the whole process; tasks may run concurrently. Never destroyed.
    static DispatchQueue& global();

    // Safe from any thread, including the queue's own tasks.
    void async(Task task);
    const std::string& label() const;

    // Runs every task already queued before it returns (or, when the last reference is dropped
    // by one of the queue's own tasks, lets the worker finish them on its own).
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

private:
    struct State;
    DispatchQueue(std::string label, unsigned workers);
    std::shared_ptr<State> state_;
};

} // namespace kit
