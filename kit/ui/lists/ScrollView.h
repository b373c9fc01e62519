#pragma once
// A view whose bounds origin is the content offset: moving it scrolls the subviews. Dragging (its
// own pan recogniser) moves the content with the finger; past the edges only when it bounces, and
// then it springs back when the finger lifts. Paging settles on whole pages. A delegate that names
// a view for zooming lets pinches and zoomScale scale that view between the zoom limits.
//
// Movements that the platform animates (setContentOffset animated, springing back, settling on a
// page, zooming animated) are view animations: their end state applies at once and did-scroll
// reports it then; their end (did-end-decelerating, did-end-scrolling-animation, did-end-zooming)
// comes `animationDuration` later on the run loop's clock. There is no momentum after a drag.
#include "kit/foundation/Observable.h"
#include "kit/ui/View.h"

#include <memory>

namespace kit {

class PanGestureRecognizer;
class PinchGestureRecognizer;
class ScrollView;

// Optional operations: each default does nothing (or answers the platform's default).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, View*) {}
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, View*, double /*scale*/) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

class ScrollView : public View {
public:
    static constexpr double animationDuration = 0.3;

    explicit ScrollView(const Rect& frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_.get(); }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    // Changes the range the content scrolls in; the offset stays where it is.
    void setContentInset(const EdgeInsets& insets);
    // How much of the view's bottom the keyboard covers: the content scrolls that much further, so
    // that its end can stand above the keyboard. 0, the default, while the keyboard is down.
    double keyboardCover() const { return keyboardCover_; }
    void setKeyboardCover(double cover);

    // The offsets a drag can rest at: from (-left, -top) to the content's far edge plus the insets
    // (and the keyboard's cover).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    // Observers get the current value first, then every change (any cause).
    ObservationToken observeContentOffset(std::function<void(const Point&)> callback);
    ObservationToken observeContentSize(std::function<void(const Size&)> callback);

    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on);
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontalIndicator_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVerticalIndicator_ = on; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    // Kept for the simulator's feel; a drag here has no momentum to slow down.
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    static constexpr double decelerationRateNormal = 0.998;
    static constexpr double decelerationRateFast = 0.99;

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isZooming() const { return zooming_; }

    // Zoom ----------------------------------------------------------------------------------
    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
    double zoomScale() const { return zoomScale_; }
    // Scales the delegate's zooming view about the middle of what shows, within the limits.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that the rectangle (in the zooming view's own coordinates) fills what shows.
    void zoomToRect(const Rect& rect, bool animated);

    // Scrolls as little as it can so that the rectangle (in content coordinates) shows, above the
    // keyboard's cover.
    void scrollRectToVisible(const Rect& rect, bool animated);
    // The status bar was tapped: back to the top when scrollsToTop and the delegate agree.
    bool scrollToTop();

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }

    PanGestureRecognizer& panGestureRecognizer() const { return *pan_; }
    PinchGestureRecognizer& pinchGestureRecognizer() const { return *pinch_; }

    // Whether a drag may move the content along each axis.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

protected:
    // After the offset changed; the delegate's did-scroll comes from here.
    virtual void didScroll();
    void sizeDidChange(Size oldSize) override;

private:
    class Pan;
    class Pinch;
    void applyOffset(Point offset);
    // Moves to the offset as an animation; `done` runs when it has finished.
    void animateOffset(Point offset, std::function<void()> done);
    Point clamped(Point offset) const;
    // Content or room that shrank from under the offset would show nothing (or a gap): back to the
    // range, unless a finger or a fling is moving it (their end springs back anyway).
    void keepOffsetInRange();
    Point restingOffset(Point velocity) const;
    void handlePan();
    void handlePinch();
    View* zoomingView();
    void applyZoom(double scale, Point anchorInView, Point anchorInBounds);

    Observable<Size> contentSize_;
    Observable<Point> contentOffset_;
    EdgeInsets contentInset_;
    double keyboardCover_ = 0;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool pagingEnabled_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool scrollsToTop_ = true;
    double decelerationRate_ = decelerationRateNormal;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool zooming_ = false;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    double pinchStartScale_ = 1;
    unsigned movement_ = 0; // counts animated movements, so that a later one outdates an earlier
    Point dragStartOffset_;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
};

} // namespace kit
