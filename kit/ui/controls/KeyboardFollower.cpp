/*
 * Follows keyboard notifications by turning the keyboard's end frame into how much of the
 * container it covers. It pushes that amount onto the bottom constraint, if one was given, and
 * asks the container for a new layout.
 */
#include "kit/ui/controls/KeyboardFollower.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Keyboard.h"

#include <algorithm>

namespace kit {

KeyboardFollower::KeyboardFollower(View& container, std::shared_ptr<MadeConstraint> bottom)
    : container_(container.weak_from_this()), bottom_(std::move(bottom))
{
    auto& center = NotificationCenter::defaultCenter();
    // The bag goes with this object, so the callbacks never outlive it.
    subscriptions_ += center.addObserver(
        KeyboardWillShowNotification, [this](const Notification& notification) { keyboardWillShow(notification); });
    subscriptions_ += center.addObserver(KeyboardWillHideNotification, [this](const Notification&) { follow(0); });
}

void KeyboardFollower::keyboardWillShow(const Notification& notification)
{
    auto container = container_.lock();
    if (!container)
        return;
    // The frame is in screen coordinates; a null view converts from there.
    const Rect keyboard = container->convertRectFrom(keyboardFrameEnd(notification.userInfo), nullptr);
    // Example: a container 600 high with the keyboard top at 400 gives 200; a keyboard below the
    // container clamps to 0.
    follow(std::max(0.0, container->bounds().height() - keyboard.minY()));
}

void KeyboardFollower::follow(double overlap)
{
    overlap_ = overlap;
    if (bottom_)
        bottom_->offset(-overlap);
    if (auto container = container_.lock())
        container->setNeedsLayout();
}

} // namespace kit
