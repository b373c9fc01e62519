/*
 * Scrolls by moving the bounds origin: applyOffset sets the bounds, publishes the offset to its
 * observers and tells the delegate. A pan recogniser drags the offset from where the drag began
 * and on release animates to a resting offset, paged when paging is on; a pinch recogniser
 * rescales the delegate's zooming view around the fingers. Offsets run from minus the left and top
 * insets up to the content size plus the right and bottom insets and keyboard cover, less the
 * bounds. movement_ counts movements, so an animation overtaken by a newer movement reports
 * nothing when it finishes.
 */
#include "kit/ui/lists/ScrollView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/gestures/PinchGestureRecognizer.h"
#include "kit/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace kit {

// Begins only along an axis the scroll view can move on, so that a vertical list inside a
// horizontal pager leaves sideways drags to the pager.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    explicit Pan(ScrollView& owner) : owner_(owner) {}

protected:
    bool canBeginWith(Point t) const override
    {
        const bool horizontal = owner_.canScrollHorizontally(), vertical = owner_.canScrollVertically();
        if (horizontal && vertical)
            return true;
        // Example: a vertical-only view with translation (10, 4) does not begin, since 4 >= 10 is
        // false; an exact diagonal goes to the vertical axis.
        return (horizontal && std::abs(t.x) > std::abs(t.y)) || (vertical && std::abs(t.y) >= std::abs(t.x));
    }

private:
    ScrollView& owner_; // the owner outlives its use: actions check that the view is still there
};

// Takes part only while the delegate offers a view to zoom and the limits leave room.
class ScrollView::Pinch : public PinchGestureRecognizer {
public:
    explicit Pinch(ScrollView& owner) : owner_(owner) {}
    void touchesBegan(const Touches& touches) override
    {
        // Fails at the first touch when the recogniser sits on another view, when there is nothing
        // to zoom, or when the limits leave no range.
        if (view() != &owner_ || !owner_.zoomingView() || owner_.maximumZoomScale() <= owner_.minimumZoomScale())
            return setState(GestureState::Failed);
        PinchGestureRecognizer::touchesBegan(touches);
    }

private:
    ScrollView& owner_;
};

ScrollView::ScrollView(const Rect& frame) : View(frame)
{
    // Clipping hides content outside the scrolled bounds.
    setClipsToBounds(true);
    pan_ = std::make_shared<Pan>(*this);
    // Acts only while the recogniser is attached to this view.
    pan_->addTarget([this](GestureRecognizer& g) {
        if (g.view() == this)
            handlePan();
    });
    addGestureRecognizer(pan_);
    pinch_ = std::make_shared<Pinch>(*this);
    pinch_->addTarget([this](GestureRecognizer& g) {
        if (g.view() == this)
            handlePinch();
    });
    addGestureRecognizer(pinch_);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size size)
{
    if (size == contentSize_.get())
        return;
    contentSize_.set(size);
    // Runs only for a real change, since an equal size returns early.
    keepOffsetInRange(); // a list reloaded shorter
}

void ScrollView::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    keepOffsetInRange(); // a text box grown to its text, a form grown back when the keyboard went
}

void ScrollView::keepOffsetInRange()
{
    // A drag or deceleration moves the offset itself and is left alone.
    if (dragging_ || decelerating_)
        return;
    const Point offset = contentOffset();
    // Pulls back only past the maximum. Example: max y 400 and offset y 500 give 400; offset y -80
    // with minimum -20 stays, since clamped gives -20, which is not smaller.
    if (const Point inside = clamped(offset); inside.x < offset.x || inside.y < offset.y)
        applyOffset(inside);
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    // Unlike size and keyboard changes, the offset stays as it is; PullToRefreshView sets it
    // itself after changing the inset.
    contentInset_ = insets;
}

void ScrollView::setKeyboardCover(double cover)
{
    // A negative cover counts as zero.
    keyboardCover_ = std::max(0.0, cover);
    keepOffsetInRange();
}

void ScrollView::setScrollEnabled(bool on)
{
    scrollEnabled_ = on;
    pan_->setEnabled(on);
}

ObservationToken ScrollView::observeContentOffset(std::function<void(const Point&)> callback)
{
    return contentOffset_.observe(std::move(callback));
}

ObservationToken ScrollView::observeContentSize(std::function<void(const Size&)> callback)
{
    return contentSize_.observe(std::move(callback));
}

Point ScrollView::minimumContentOffset() const
{
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const
{
    const Point min = minimumContentOffset();
    const Size content = contentSize_.get();
    // Example: content 1000 high, bottom inset 0, keyboard cover 300, bounds 600 give a maximum y
    // of 700; content 200 high gives -400, raised to the minimum.
    return {std::max(min.x, content.width + contentInset_.right - bounds().width()),
        std::max(min.y, content.height + contentInset_.bottom + keyboardCover_ - bounds().height())};
}

Point ScrollView::clamped(Point p) const
{
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

bool ScrollView::canScrollHorizontally() const
{
    if (!scrollEnabled_)
        return false;
    const double extent = contentSize_.get().width + contentInset_.left + contentInset_.right;
    // Bouncing with alwaysBounce lets even short content move.
    return extent > bounds().width() || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollVertically() const
{
    if (!scrollEnabled_)
        return false;
    const double extent = contentSize_.get().height + contentInset_.top + contentInset_.bottom + keyboardCover_;
    return extent > bounds().height() || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::applyOffset(Point offset)
{
    // An unchanged offset returns early: no bounds change, observers or didScroll.
    if (offset == bounds().origin)
        return;
    setBounds({offset, bounds().size});
    contentOffset_.set(offset);
    didScroll();
}

void ScrollView::didScroll()
{
    if (auto d = delegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::animateOffset(Point offset, std::function<void()> done)
{
    // Each movement takes a new number; a later one bumps the counter and silences this
    // completion.
    const unsigned movement = ++movement_;
    View::animate(
        animationDuration, [&] { applyOffset(offset); },
        bindWeak(this, [movement, done = std::move(done)](ScrollView& self, bool) {
            if (self.movement_ == movement && done)
                done();
        }));
}

void ScrollView::setContentOffset(Point offset, bool animated)
{
    if (!animated) {
        // Bumping the counter stops a running animation's completion from reporting.
        ++movement_;
        decelerating_ = false;
        // Applied unclamped, so callers may set offsets outside the range.
        return applyOffset(offset);
    }
    animateOffset(offset, [this] {
        if (auto d = delegate())
            d->scrollViewDidEndScrollingAnimation(*this);
    });
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    Rect shown = bounds();
    // The keyboard cover comes off the bottom of the shown area. Example: bounds y 0, height 600,
    // cover 200 leave 0 to 400; a rect from 450 to 500 gives target y 100.
    shown.size.height = std::max(0.0, shown.height() - keyboardCover_);
    Point target = shown.origin;
    if (rect.maxX() > shown.maxX())
        target.x = rect.maxX() - shown.width();
    if (rect.minX() < target.x)
        target.x = rect.minX();
    if (rect.maxY() > shown.maxY())
        target.y = rect.maxY() - shown.height();
    // Checked after the bottom edge, so a rect taller than the shown area shows its top.
    if (rect.minY() < target.y)
        target.y = rect.minY();
    setContentOffset(clamped(target), animated);
}

bool ScrollView::scrollToTop()
{
    auto d = delegate();
    // False when turned off or refused by the delegate; true means the animation started.
    if (!scrollsToTop_ || (d && !d->scrollViewShouldScrollToTop(*this)))
        return false;
    // Only y moves, to the top inset, unclamped; x is kept.
    animateOffset({contentOffset().x, -contentInset_.top}, [this] {
        if (auto d = delegate())
            d->scrollViewDidScrollToTop(*this);
    });
    return true;
}

// Dragging -------------------------------------------------------------------------------------

Point ScrollView::restingOffset(Point velocity) const
{
    // Without paging the rest is the clamped current offset, so a drag past an edge comes back.
    Point rest = clamped(contentOffset());
    if (!pagingEnabled_)
        return rest;
    // A flick goes on to the next page in its direction; a slow release settles on the nearest.
    constexpr double flick = 300;
    const Size page = bounds().size;
    auto settle = [&](double offset, double pageSize, double v) {
        if (pageSize <= 0)
            return offset;
        const double p = offset / pageSize;
        // Example: page 320, offset 400, p 1.25: velocity -500 gives index 2 and rest 640;
        // velocity 500 gives 1 and rest 320; slower gives round 1, so 320.
        const double index = v < -flick ? std::floor(p) + 1 : v > flick ? std::ceil(p) - 1 : std::round(p);
        return index * pageSize;
    };
    if (canScrollHorizontally())
        rest.x = settle(contentOffset().x, page.width, velocity.x);
    if (canScrollVertically())
        rest.y = settle(contentOffset().y, page.height, velocity.y);
    return clamped(rest);
}

void ScrollView::handlePan()
{
    // Holds the view through the handler when it is owned by a shared_ptr, in case a delegate call
    // drops the last owner.
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    switch (pan_->state()) {
    case GestureState::Began: {
        ++movement_; // a drag stops whatever was moving
        decelerating_ = false;
        tracking_ = dragging_ = true;
        dragStartOffset_ = contentOffset();
        if (auto d = delegate())
            d->scrollViewWillBeginDragging(*this);
        // Falls through so the first translation is applied at once.
        [[fallthrough]];
    }
    case GestureState::Changed: {
        const Point t = pan_->translationInView(this);
        // Built from the offset at drag start less the whole translation, not from summed steps.
        Point next = dragStartOffset_;
        if (canScrollHorizontally())
            next.x -= t.x;
        if (canScrollVertically())
            next.y -= t.y;
        // With bouncing the drag may pass the edges; without, it stops there.
        applyOffset(bounces_ ? next : clamped(next));
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        tracking_ = dragging_ = false;
        const Point velocity = pan_->velocityInView(this);
        // Asked before the delegate call, then again after, since the delegate may change the
        // insets.
        const bool willDecelerate = restingOffset(velocity) != contentOffset();
        if (auto d = delegate())
            d->scrollViewDidEndDragging(*this, willDecelerate);
        // The delegate may have changed the insets (a refresh header taking its room).
        const Point rest = restingOffset(velocity);
        if (rest == contentOffset())
            break;
        decelerating_ = true;
        if (auto d = delegate())
            d->scrollViewWillBeginDecelerating(*this);
        animateOffset(rest, [this] {
            decelerating_ = false;
            if (auto d = delegate())
                d->scrollViewDidEndDecelerating(*this);
        });
        break;
    }
    default:
        break;
    }
}

// Zooming --------------------------------------------------------------------------------------

View* ScrollView::zoomingView()
{
    auto d = delegate();
    return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void ScrollView::applyZoom(double scale, Point anchorInView, Point anchorInBounds)
{
    View* view = zoomingView();
    if (!view)
        return;
    zoomScale_ = scale;
    const Size base = view->bounds().size;
    view->setTransform(Transform::scale(scale, scale));
    // Centre and content size both use base size times scale.
    view->setCenter({base.width * scale / 2, base.height * scale / 2});
    setContentSize({base.width * scale, base.height * scale});
    // Puts content point anchorInView × scale under anchorInBounds. Example: anchor (100, 50),
    // scale 2, anchorInBounds (160, 120) give offset (40, -20) before clamping.
    applyOffset(clamped({anchorInView.x * scale - anchorInBounds.x, anchorInView.y * scale - anchorInBounds.y}));
    if (auto d = delegate())
        d->scrollViewDidZoom(*this);
}

void ScrollView::setZoomScale(double scale, bool animated)
{
    View* view = zoomingView();
    if (!view)
        return;
    // The max keeps the clamp's lower bound at most its upper; a maximum below the minimum makes
    // every scale the minimum.
    scale = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    const Point middle{bounds().width() / 2, bounds().height() / 2};
    // The point of the zooming view under the middle of the visible area.
    const Point anchor = view->convertPointFrom({contentOffset().x + middle.x, contentOffset().y + middle.y}, this);
    if (!animated)
        return applyZoom(scale, anchor, middle);
    // A rect of bounds size over scale around the anchor, so zoomToRect's fit gives the same scale
    // back. Example: bounds 320×480 at scale 2 give a 160×240 rect and fit 2.
    zoomToRect(
        {anchor.x - middle.x / scale, anchor.y - middle.y / scale, 2 * middle.x / scale, 2 * middle.y / scale}, true);
}

void ScrollView::zoomToRect(const Rect& rect, bool animated)
{
    View* view = zoomingView();
    if (!view || rect.isEmpty())
        return;
    // The smaller ratio, so all of the rect fits.
    const double fit = std::min(bounds().width() / rect.width(), bounds().height() / rect.height());
    const double scale = std::clamp(fit, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
    const Point middle{bounds().width() / 2, bounds().height() / 2};
    if (!animated)
        return applyZoom(scale, rect.center(), middle);
    const unsigned movement = ++movement_;
    View::animate(
        animationDuration, [&] { applyZoom(scale, rect.center(), middle); },
        bindWeak(this, [movement](ScrollView& self, bool) {
            if (self.movement_ != movement)
                return;
            if (auto d = self.delegate())
                d->scrollViewDidEndZooming(self, self.zoomingView(), self.zoomScale_);
        }));
}

void ScrollView::handlePinch()
{
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    View* view = zoomingView();
    switch (pinch_->state()) {
    case GestureState::Began:
        ++movement_;
        zooming_ = true;
        // Pinch scales are relative to the scale at the start.
        pinchStartScale_ = zoomScale_;
        if (auto d = delegate())
            d->scrollViewWillBeginZooming(*this, view);
        [[fallthrough]];
    case GestureState::Changed: {
        if (!view)
            break;
        const double scale = std::clamp(
            pinchStartScale_ * pinch_->scale(), minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
        const Point inBounds = pinch_->locationInView(this);
        const Point anchor = view->convertPointFrom(inBounds, this);
        // The location less the offset is where the fingers sit in the visible area, so the
        // pinched point stays under them.
        applyZoom(scale, anchor, {inBounds.x - contentOffset().x, inBounds.y - contentOffset().y});
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
        // Ended and Cancelled both close the zoom with the scale reached.
        zooming_ = false;
        if (auto d = delegate())
            d->scrollViewDidEndZooming(*this, view, zoomScale_);
        break;
    default:
        break;
    }
}

} // namespace kit
