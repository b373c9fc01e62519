#pragma once
// Keeps a view standing on the keyboard: the constraint that ties the view's bottom to its
// container's bottom gets, while the keyboard is up, the part of the container the keyboard covers
// (negated), and 0 again when it goes down. Views tied to the follower's top move up with it, so a
// list above an input bar shrinks. The layout takes the end state at once, as animations do.
// Without a constraint it only lays the container out again, for a container that sets its frames
// itself from overlap(). Stops following when it goes. Main thread only.
#include "kit/foundation/Cancellable.h"

#include <memory>

namespace kit {

class MadeConstraint;
class View;
struct Notification;

class KeyboardFollower {
public:
    KeyboardFollower(View& container, std::shared_ptr<MadeConstraint> bottom = nullptr);
    KeyboardFollower(const KeyboardFollower&) = delete;
    KeyboardFollower& operator=(const KeyboardFollower&) = delete;

    // How much of the container the keyboard covers now (0 while it is down).
    double overlap() const { return overlap_; }

private:
    void keyboardWillShow(const Notification& notification);
    void follow(double overlap);

    std::weak_ptr<View> container_;
    std::shared_ptr<MadeConstraint> bottom_;
    double overlap_ = 0;
    CancellableBag subscriptions_;
};

} // namespace kit
