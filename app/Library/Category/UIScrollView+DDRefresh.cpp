/*
 * Hangs a pull-to-refresh header and a load-more footer on a scroll view as direct subviews, which
 * are not stored anywhere and are found again by class. The header gets a RefreshIndicator as both
 * its child and its delegate, so the header's state and pull progress drive the arrow and the
 * spinner. Each add call first removes an earlier view of the same class, so repeated adds leave
 * one. The footer is switched only through dd_setLoadMoreEnabled, which waits for the next turn of
 * the main loop and reaches the footer weakly.
 */
#include "app/Library/Category/UIScrollView+DDRefresh.h"

#include "app/Library/Category/UIView+FrameAdditions.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "kit/ui/lists/ScrollView.h"

#include <numbers>

namespace UIScrollView {
namespace {

// The header's indicator: the arrow turning with the pull, then a spinner while the refresh runs.
class RefreshIndicator : public kit::View, public kit::PullToRefreshViewDelegate {
public:
    RefreshIndicator()
        : kit::View({0, 0, kRefreshIndicatorSide, kRefreshIndicatorSide}),
          arrow_(std::make_shared<kit::ImageView>(DDImages::imageNamed("refresh_arrow"))),
          spinner_(std::make_shared<kit::ActivityIndicatorView>(kit::ActivityIndicatorStyle::Gray))
    {
        arrow_->setFrame(bounds());
        spinner_->setCenter(bounds().center());
        addSubview(arrow_);
        addSubview(spinner_);
    }

    void pullToRefreshStateDidChange(kit::PullToRefreshView&, kit::PullToRefreshState state) override
    {
        // The arrow is hidden and the spinner runs only in the Refreshing state; every other state
        // shows the arrow and stops the spinner.
        const bool refreshing = state == kit::PullToRefreshState::Refreshing;
        arrow_->setHidden(refreshing);
        refreshing ? spinner_->startAnimating() : spinner_->stopAnimating();
    }

    void pullToRefreshProgressDidChange(kit::PullToRefreshView&, double progress) override
    {
        // Progress is capped at 1, so the arrow turns at most half a turn: 0.5 gives pi/2 (a
        // quarter turn), and 1.5 is held at pi.
        arrow_->setTransform(kit::Transform::rotation(std::min(progress, 1.0) * std::numbers::pi));
    }

private:
    std::shared_ptr<kit::ImageView> arrow_;
    std::shared_ptr<kit::ActivityIndicatorView> spinner_;
};

// Returns the first direct subview of class T or a subclass, or null; only direct subviews are
// searched.
template <class T> std::shared_ptr<T> installed(kit::ScrollView& scrollView)
{
    for (const auto& subview : scrollView.subviews())
        if (auto found = std::dynamic_pointer_cast<T>(subview))
            return found;
    return nullptr;
}

template <class T> void removeInstalled(kit::ScrollView& scrollView)
{
    if (auto earlier = installed<T>(scrollView))
        earlier->removeFromSuperview();
}

} // namespace

void dd_addPullToRefreshWithHandler(kit::ScrollView& scrollView, RefreshHandler handler)
{
    // The lookups below take the first match, so an earlier header is taken off first to make sure
    // they reach this one.
    removeInstalled<kit::PullToRefreshView>(scrollView);
    auto header = std::make_shared<kit::PullToRefreshView>(kRefreshViewHeight, std::move(handler));
    scrollView.addSubview(header);
    auto indicator = std::make_shared<RefreshIndicator>();
    // Centred in the header with flexible side margins, so it stays centred horizontally when the
    // header's width changes.
    indicator->setCenter(header->bounds().center());
    indicator->setAutoresizingMask(kit::Autoresizing::FlexibleLeftMargin | kit::Autoresizing::FlexibleRightMargin);
    header->addSubview(indicator);
    header->setDelegate(indicator);
}

void dd_beginPullToRefresh(kit::ScrollView& scrollView)
{
    if (auto header = installed<kit::PullToRefreshView>(scrollView))
        header->beginRefreshing();
}

void dd_endPullToRefresh(kit::ScrollView& scrollView)
{
    if (auto header = installed<kit::PullToRefreshView>(scrollView))
        header->endRefreshing();
}

void dd_setPullToRefreshEnabled(kit::ScrollView& scrollView, bool enabled)
{
    if (auto header = installed<kit::PullToRefreshView>(scrollView))
        header->setEnabled(enabled);
}

void dd_addLoadMoreWithHandler(kit::ScrollView& scrollView, RefreshHandler handler)
{
    // As with the header, any earlier footer is taken off first so that the first-match lookup
    // finds this one.
    removeInstalled<DDLoadMoreView>(scrollView);
    auto footer = DDLoadMoreView::initWithHeight(kRefreshViewHeight, scrollView);
    scrollView.addSubview(footer);
    footer->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    footer->setHidden(true);
    footer->setLoadMoreHandler(std::move(handler));
}

void dd_setLoadMoreEnabled(kit::ScrollView& scrollView, bool enabled)
{
    auto footer = installed<DDLoadMoreView>(scrollView);
    if (!footer)
        return;
    // Never cancelled: it holds the footer weakly, and a footer that is gone has nothing to switch.
    kit::dispatchAsyncMain(kit::bindWeak(footer.get(), [enabled](DDLoadMoreView& footer) {
        // The footer's scroll view may be gone by the time this runs; then nothing changes.
        auto scroll = footer.scrollView();
        if (!scroll)
            return;
        footer.setEnabled(enabled);
        footer.setHidden(!enabled);
        // Our scroll view reports the content size only when it changes, so a list whose rows
        // arrived before paging was switched on would otherwise keep its footer over the first row.
        if (enabled)
            UIView::setY(footer, static_cast<float>(scroll->contentSize().height));
        // The bottom inset is the footer's own height, 60 as made, so the list can scroll the
        // footer into view past its last row.
        scroll->setContentInset(enabled ? kit::EdgeInsets{0, 0, footer.viewHeight(), 0} : kit::EdgeInsets{});
    })).detach();
}

} // namespace UIScrollView
