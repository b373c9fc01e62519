/*
 * Drives the header's state from its scroll view. didMoveToSuperview hooks it up: an offset
 * observer turns a drag past the top inset into Idle or Pulling with a progress value, and a pan
 * target ends the drag. Letting go while Pulling calls beginRefreshing, which goes to Refreshing,
 * widens the top inset by the header's height and runs the action; endRefreshing takes the height
 * back off. observed_ records which scroll view's pan still counts for this header.
 */
#include "kit/ui/lists/PullToRefreshView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/lists/ScrollView.h"

#include <algorithm>

namespace kit {

// Starts just above the content at y = -height with zero width; the width comes when it joins a
// scroll view.
PullToRefreshView::PullToRefreshView(double height, Action action)
    : View({0, -height, 0, height}), height_(height), action_(std::move(action))
{
    setAutoresizingMask(Autoresizing::FlexibleWidth);
}

ScrollView* PullToRefreshView::scrollView() const
{
    return dynamic_cast<ScrollView*>(superview());
}

void PullToRefreshView::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled && state_ == PullToRefreshState::Pulling)
        setState(PullToRefreshState::Idle);
}

void PullToRefreshView::didMoveToSuperview()
{
    // Cancelling first stops the observer of a previous scroll view, so a moved header listens to
    // one scroll view only.
    offsetToken_.cancel();
    auto* scroll = scrollView();
    observed_ = scroll;
    if (!scroll)
        return;
    setFrame({0, -height_, scroll->bounds().width(), height_});
    offsetToken_ = scroll->observeContentOffset([this](const Point& offset) { offsetChanged(offset); });
    // The pan recogniser cannot drop a target: a header that has left its scroll view ignores it.
    scroll->panGestureRecognizer().addTarget(bindWeak(this, [scroll](PullToRefreshView& self, GestureRecognizer& pan) {
        if (self.observed_ == scroll && (pan.state() == GestureState::Ended || pan.state() == GestureState::Cancelled))
            self.dragEnded();
    }));
}

void PullToRefreshView::offsetChanged(Point offset)
{
    auto* scroll = scrollView();
    if (!scroll || !enabled_ || state_ == PullToRefreshState::Refreshing || !scroll->isDragging())
        return;
    // Example: height 60, top inset 20, offset.y -110 gives a pulled distance of 90 and progress
    // 1.5, so Pulling; offset.y -20 gives 0, so Idle.
    const double progress = std::max(0.0, -(offset.y + scroll->contentInset().top)) / height_;
    if (auto d = delegate_.lock())
        d->pullToRefreshProgressDidChange(*this, progress);
    setState(progress >= 1 ? PullToRefreshState::Pulling : PullToRefreshState::Idle);
}

void PullToRefreshView::dragEnded()
{
    if (state_ != PullToRefreshState::Pulling)
        return;
    // Leaves Pulling before beginRefreshing, which then goes from Idle to Refreshing, so the
    // delegate hears both changes.
    setState(PullToRefreshState::Idle);
    beginRefreshing();
}

void PullToRefreshView::beginRefreshing()
{
    auto* scroll = scrollView();
    if (!scroll || !enabled_ || state_ == PullToRefreshState::Refreshing)
        return;
    // Holds the header through the action, so it can still be used after the action returns.
    auto keep = shared_from_this(); // the action may take the header away
    setState(PullToRefreshState::Refreshing);
    EdgeInsets insets = scroll->contentInset();
    insets.top += height_;
    scroll->setContentInset(insets);
    // Example: top inset 20 and height 60 make the inset 80 and the animated target offset y -80,
    // with the header fully showing.
    scroll->setContentOffset({scroll->contentOffset().x, -insets.top}, true);
    if (action_)
        action_(*scroll);
}

void PullToRefreshView::endRefreshing()
{
    if (state_ != PullToRefreshState::Refreshing)
        return;
    setState(PullToRefreshState::Idle);
    auto* scroll = scrollView();
    if (!scroll)
        return;
    EdgeInsets insets = scroll->contentInset();
    // Someone may have reset the insets meanwhile; the header gives back no more than is there.
    insets.top = std::max(0.0, insets.top - height_);
    scroll->setContentInset(insets);
    // Scrolls back only when the content still shows above the new top; an offset already further
    // down stays.
    if (scroll->contentOffset().y < -insets.top)
        scroll->setContentOffset({scroll->contentOffset().x, -insets.top}, true);
}

void PullToRefreshView::setState(PullToRefreshState state)
{
    // A repeated state tells the delegate nothing, so many offset changes during one pull send one
    // state change.
    if (state == state_)
        return;
    state_ = state;
    if (auto d = delegate_.lock())
        d->pullToRefreshStateDidChange(*this, state);
}

} // namespace kit
