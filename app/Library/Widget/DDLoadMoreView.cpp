/*
 * Keeps a list footer that calls a handler once when scrolling passes the end of the content.
 * initWithHeight builds the footer with a spinner. didMoveToSuperview hooks offset and size
 * observers onto the enclosing scroll view. The size observer keeps the footer right under the
 * content, and the offset observer fires the handler and sets loading_, which setEnabled clears
 * again.
 */
#include "app/Library/Widget/DDLoadMoreView.h"

#include "app/Library/Category/UIView+FrameAdditions.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/lists/ScrollView.h"

std::shared_ptr<DDLoadMoreView> DDLoadMoreView::initWithHeight(double height, kit::ScrollView& scrollView)
{
    auto view = std::make_shared<DDLoadMoreView>();
    view->setFrame({0, 0, scrollView.bounds().width(), height});
    view->setBackgroundColor(kit::Color{0, 0, 0, 0});
    // Held weakly, so the footer never keeps its scroll view alive.
    view->scrollView_ = kit::sharedFrom(&scrollView);
    view->viewHeight_ = height;
    auto indicator = std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorStyle::Gray);
    indicator->setCenter(view->bounds().center());
    indicator->setAutoresizingMask(kit::Autoresizing::FlexibleLeftMargin | kit::Autoresizing::FlexibleRightMargin);
    view->addSubview(indicator);
    view->indicatorView_ = indicator;
    return view;
}

void DDLoadMoreView::setEnabled(bool enabled)
{
    enabled_ = enabled;
    loading_ = false;
    if (auto indicator = indicatorView_.lock())
        enabled ? indicator->startAnimating() : indicator->stopAnimating();
}

void DDLoadMoreView::didMoveToSuperview()
{
    // Cancelling first means a footer that is moved elsewhere or removed stops following its old
    // scroll view.
    offsetToken_.cancel();
    sizeToken_.cancel();
    auto* scroll = dynamic_cast<kit::ScrollView*>(superview());
    if (!scroll)
        return;
    offsetToken_ = scroll->observeContentOffset([this](const kit::Point& offset) { contentOffsetChanged(offset); });
    sizeToken_ = scroll->observeContentSize([this](const kit::Size& size) { contentSizeChanged(size); });
}

void DDLoadMoreView::contentOffsetChanged(const kit::Point& offset)
{
    auto scroll = scrollView_.lock();
    if (!enabled_ || !scroll)
        return;
    // Offsets at or above the top (zero or negative, as when bouncing) never trigger a load.
    const float y = static_cast<float>(offset.y);
    if (y <= 0 || loading_)
        return;
    const float visibleBottom = y + static_cast<float>(scroll->frame().height());
    // Example: offset 500 and frame height 600 give 1100, which fires against a content height of
    // 1000 but not against 1200.
    if (visibleBottom > static_cast<float>(scroll->contentSize().height) && loadMoreHandler_) {
        auto keep = shared_from_this(); // the handler may replace this footer
        loadMoreHandler_(*scroll);
        loading_ = true;
    }
}

void DDLoadMoreView::contentSizeChanged(const kit::Size& size)
{
    if (enabled_)
        UIView::setY(*this, static_cast<float>(size.height));
}
