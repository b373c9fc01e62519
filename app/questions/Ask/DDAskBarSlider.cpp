/*
 * Moves the form's bar by changing the offset of one constraint, and the scroll area's bottom with
 * another. It then lays the root view out, inside an animation where the move should be seen.
 * keyboardShown, keyboardHidden and slide queue their work on the main loop in queued_, while pan
 * acts at once. resting_ marks a bar at its computed place: rest sets it, while the keyboard, a
 * drag and going up clear it. rootLaidOut uses it, with restedHeight_, to place the bar again when
 * the view's height changes.
 */
#include "app/questions/Ask/DDAskBarSlider.h"

#include "app/questions/Ask/DDAskImageContainerView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"

#include <algorithm>

namespace {

// The length of the panel's slide up or down, in seconds.
constexpr double panelSeconds = 0.3;

} // namespace

DDAskBarSlider::DDAskBarSlider(std::weak_ptr<kit::View> root, std::weak_ptr<kit::View> card,
    std::weak_ptr<DDAskImageContainerView> photos, std::shared_ptr<kit::MadeConstraint> barBottom,
    std::shared_ptr<kit::MadeConstraint> scrollBottom)
    : root_(std::move(root)),
      card_(std::move(card)),
      photos_(std::move(photos)),
      barBottom_(std::move(barBottom)),
      scrollBottom_(std::move(scrollBottom))
{
}

double DDAskBarSlider::restingOffset() const
{
    const kit::Size screen = kit::Screen::main().bounds().size;
    // Taking the longer side makes the choice the same in either orientation.
    const double longer = std::max(screen.width, screen.height);
    auto photos = photos_.lock();
    const bool many = photos && photos->imageViewArr().size() >= 3;
    // A longer side of 736 gives 190 with three or more photos and 290 otherwise; 667 gives 150 or
    // 250; any other size gives 80 or 180.
    const double byDevice = longer == 736 ? (many ? 190 : 290) : longer == 667 ? (many ? 150 : 250) : (many ? 80 : 180);
    auto root = root_.lock();
    auto card = card_.lock();
    if (!root || !card)
        return byDevice;
    // On a short phone that offset would hide the last rows of the card: the bar rests lower, yet
    // never below its own height, so that a strip of the grid still shows.
    root->layoutIfNeeded();
    // For example, a root 568 high with a card 400 high leaves 118 of room, so a default of 180
    // becomes 118; with room under 50 the offset stays at 50.
    const double room = root->bounds().height() - card->frame().height() - barHeight;
    return std::max(barHeight, std::min(byDevice, room));
}

void DDAskBarSlider::rest()
{
    setCurrentOffset(restingOffset());
    cameToRest();
}

void DDAskBarSlider::cameToRest()
{
    resting_ = true;
    if (auto root = root_.lock())
        restedHeight_ = root->bounds().height();
}

void DDAskBarSlider::rootLaidOut()
{
    // The form is built before its view has its final height.
    auto root = root_.lock();
    if (root && resting_ && root->bounds().height() != restedHeight_)
        rest();
}

void DDAskBarSlider::setCurrentOffset(double offset)
{
    // Because the resting offset is at least 50, rest always passes this test; a drag, though,
    // stops at half of it (90 when resting at 180).
    if (offset <= restingOffset() / 2)
        return;
    current_ = offset;
    barBottom_->offset(-offset);
}

void DDAskBarSlider::placeScrollBottom(double offset)
{
    // The scroll area ends on the bar's top edge, so the form is never hidden behind the bar.
    scrollBottom_->offset(-(offset + barHeight));
}

void DDAskBarSlider::keyboardShown(double height, double duration)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [height, duration](DDAskBarSlider& self) {
        // Leaving resting_ false stops rootLaidOut from pulling the bar back down while the
        // keyboard is up.
        self.resting_ = false;
        self.placeScrollBottom(height);
        self.setCurrentOffset(height);
        if (auto root = self.root_.lock())
            kit::View::animate(duration, [root] { root->layoutIfNeeded(); });
    }));
}

void DDAskBarSlider::keyboardHidden(double duration)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [duration](DDAskBarSlider& self) {
        auto root = self.root_.lock();
        if (!root)
            return;
        kit::View::animate(duration, [&self, root] {
            // The scroll bottom and the bar both change inside the animation, so layoutIfNeeded
            // animates them together.
            self.placeScrollBottom(self.restingOffset());
            self.rest();
            root->layoutIfNeeded();
        });
    }));
}

void DDAskBarSlider::slide(bool up)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [up](DDAskBarSlider& self) {
        auto root = self.root_.lock();
        if (!root)
            return;
        root->endEditing(true);
        // A panel that is down already only settles (a picked photo has come, perhaps moving the
        // resting place): the finger picking the next photo must not find the grid deaf.
        const bool holdTouches = up || !self.resting_;
        if (holdTouches)
            root->setUserInteractionEnabled(false);
        // Up: the bar right under the navigation bar, the grid filling the screen below it.
        if (!up)
            self.placeScrollBottom(self.restingOffset());
        kit::View::animate(
            panelSeconds,
            [&self, root, up] {
                if (up) {
                    self.resting_ = false;
                    // The bar's bottom edge sits one bar height below the view's top, so its top
                    // edge meets the top of the view.
                    self.setCurrentOffset(root->bounds().height() - barHeight);
                } else {
                    self.rest();
                }
                root->layoutIfNeeded();
            },
            kit::bindWeak(root.get(), [holdTouches](kit::View& view, bool) {
                if (holdTouches)
                    view.setUserInteractionEnabled(true);
            }));
    }));
}

void DDAskBarSlider::pan(kit::PanGestureRecognizer& pan)
{
    auto root = root_.lock();
    if (!root)
        return;
    switch (pan.state()) {
    case kit::GestureState::Began:
        root->endEditing(true);
        // The drag is measured from the offset the bar had when it began, and the first
        // translation is applied right away.
        starting_ = current_;
        resting_ = false;
        [[fallthrough]];
    case kit::GestureState::Changed:
        // An upward drag gives a negative y, so the offset grows and the bar rises.
        setCurrentOffset(starting_ - pan.translationInView(root.get()).y);
        root->layoutIfNeeded();
        break;
    case kit::GestureState::Ended:
    case kit::GestureState::Cancelled:
        // A drag that starts above the resting place always ends down. Otherwise the bar goes up
        // only past half the view: in a view 667 high, a drag from 250 to 400 goes up, but one to
        // 300 goes down.
        if (starting_ > restingOffset() || current_ <= root->bounds().height() / 2)
            goDown();
        else
            goUp();
        break;
    default:
        break;
    }
}
