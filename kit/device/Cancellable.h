#pragma once
// A request whose answer comes later on the main loop. Keep it until the answer: dropping it, or
// cancel(), means the answer is never delivered (as a screen that goes away stops listening).
#include <functional>
#include <memory>

namespace kit {

class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
};

// Posts `answer` to the main loop; it runs there unless the answer's holder was dropped or cancelled first.
std::shared_ptr<Cancellable> answerOnMain(std::function<void()> answer);

} // namespace kit
