#pragma once
// Shared instances live for the process. One that keeps state says, when it is made, how it goes
// back to its first state; between tests the test main calls resetSharedState(), so each test
// starts as in a new process and many tests can share one (a test build's process start is slow
// under the sanitizers).
#include <functional>
#include <memory>

namespace kit {

// Work a test left running (animations) ends first, while the shared instances its completions
// may touch are still there; then the instances go back, the latest registered first (as statics
// are destroyed).
enum class ResetStage { LeftWork, Instances };

// Main thread only.
void onSharedStateReset(std::function<void()> reset, ResetStage stage = ResetStage::Instances);
void resetSharedState();

// Registers the value to go back to a copy of what it holds now at each reset; answers it.
template <class T> T& resetting(T& value)
{
    onSharedStateReset([&value, first = value] { value = first; });
    return value;
}

// A main-thread shared instance made on first use; a reset drops it and the next use makes a new
// one, so what it is bound to (the data folder of the moment) is looked up again. Callers ask for
// it each time rather than keep it.
template <class T> class Remade {
public:
    using Make = std::function<std::unique_ptr<T>()>;
    explicit Remade(Make make) : make_(std::move(make)) {}

    T& get()
    {
        if (!instance_) {
            instance_ = make_();
            // Registered once made, after the shared instances its making asked for: it goes first.
            if (!registered_)
                onSharedStateReset([this] { instance_.reset(); });
            registered_ = true;
        }
        return *instance_;
    }

private:
    Make make_;
    std::unique_ptr<T> instance_;
    bool registered_ = false;
};

} // namespace kit
