#pragma once
// The question form's bottom bar and the photo panel hanging under it: where the bar rests (by
// device and number of photos, and never over the form's card), how it follows the keyboard, a drag, and the panel
// going up to fill the screen or down to its strip. An offset is the distance from the bottom of the form's view up to
// the bar's bottom edge. Main thread only.
#include "kit/foundation/Cancellable.h"

#include <memory>

namespace kit {
class MadeConstraint;
class PanGestureRecognizer;
class View;
} // namespace kit
class DDAskImageContainerView;

class DDAskBarSlider : public std::enable_shared_from_this<DDAskBarSlider> {
public:
    static constexpr double barHeight = 50;

    // `barBottom` places the bar, `scrollBottom` the form's scroll area, both in `root`; `card` is
    // the form's card at the top of the scroll area, `photos` the photo row in it.
    DDAskBarSlider(std::weak_ptr<kit::View> root, std::weak_ptr<kit::View> card,
        std::weak_ptr<DDAskImageContainerView> photos, std::shared_ptr<kit::MadeConstraint> barBottom,
        std::shared_ptr<kit::MadeConstraint> scrollBottom);

    // The resting offset, computed afresh on every call (after laying the form out).
    double restingOffset() const;
    // Puts the bar where it rests, at once.
    void rest();
    // The form's view has been laid out: a bar at rest rests again when the view's height changed.
    void rootLaidOut();
    double currentOffset() const { return current_; }
    // Ignored when not more than half the resting offset.
    void setCurrentOffset(double offset);

    // Queued on the main loop: editing ends and the panel slides up or down, the view ignoring
    // touches until it has.
    void goUp() { slide(true); }
    void goDown() { slide(false); }

    void keyboardShown(double height, double duration);
    void keyboardHidden(double duration);
    void pan(kit::PanGestureRecognizer& pan);

private:
    void slide(bool up);
    void placeScrollBottom(double offset);
    void cameToRest();

    std::weak_ptr<kit::View> root_;
    std::weak_ptr<kit::View> card_;
    std::weak_ptr<DDAskImageContainerView> photos_;
    std::shared_ptr<kit::MadeConstraint> barBottom_;
    std::shared_ptr<kit::MadeConstraint> scrollBottom_;
    double current_ = 0;
    double starting_ = 0; // when a drag began
    bool resting_ = false;
    double restedHeight_ = 0; // the view's height when the bar last came to rest
    kit::CancellableBag queued_;
};
