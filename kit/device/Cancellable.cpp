/*
 * answerOnMain hands the caller the only strong reference to a PendingAnswer, and the posted task
 * keeps just a weak one. Dropping the holder, or calling cancel(), before the main loop runs the
 * task skips the answer.
 */
#include "kit/device/Cancellable.h"

#include "kit/foundation/RunLoop.h"

#include <atomic>

namespace kit {
namespace {

class PendingAnswer : public Cancellable {
public:
    void cancel() override { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

private:
    std::atomic<bool> cancelled_ = false;
};

} // namespace

std::shared_ptr<Cancellable> answerOnMain(std::function<void()> answer)
{
    auto pending = std::make_shared<PendingAnswer>();
    RunLoop::main().post([weak = std::weak_ptr<PendingAnswer>(pending), answer = std::move(answer)] {
        auto alive = weak.lock();
        if (alive && !alive->cancelled())
            answer();
    });
    return pending;
}

} // namespace kit
