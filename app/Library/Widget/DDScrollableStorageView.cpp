/*
 * Lines up views in a row that scrolls sideways. build() pins a scroll view to all edges and puts
 * a wrapper inside it. addview chains each view after the last one with a gap and moves the single
 * trailing constraint onto it, so the wrapper's width follows the row. layoutSubviews then copies
 * the wrapper's size into the scroller's content size, and removeView rebuilds the chain from the
 * stored array.
 */
#include "app/Library/Widget/DDScrollableStorageView.h"

#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/lists/ScrollView.h"

#include <algorithm>

std::shared_ptr<DDScrollableStorageView> DDScrollableStorageView::initWithFrame(const kit::Rect& frame)
{
    std::shared_ptr<DDScrollableStorageView> view(new DDScrollableStorageView(frame));
    view->build();
    return view;
}

DDScrollableStorageView::DDScrollableStorageView(const kit::Rect& frame) : View(frame)
{
}

DDScrollableStorageView::~DDScrollableStorageView() = default;

void DDScrollableStorageView::build()
{
    setBackgroundColor(kit::Color{0, 0, 0, 0});
    auto scroller = std::make_shared<kit::ScrollView>(bounds());
    scroller->setShowsHorizontalScrollIndicator(false);
    scroller->setScrollsToTop(false);
    addSubview(scroller);
    scroller->setTranslatesAutoresizingMaskIntoConstraints(false);
    scroller->leadingAnchor().constraintEqualTo(leadingAnchor())->activate();
    scroller->trailingAnchor().constraintEqualTo(trailingAnchor())->activate();
    scroller->topAnchor().constraintEqualTo(topAnchor())->activate();
    scroller->bottomAnchor().constraintEqualTo(bottomAnchor())->activate();

    // The line's own views decide its width; its height is the storage view's, so it scrolls
    // only sideways.
    auto wrapper = std::make_shared<kit::View>();
    scroller->addSubview(wrapper);
    wrapper->setTranslatesAutoresizingMaskIntoConstraints(false);
    wrapper->leadingAnchor().constraintEqualTo(scroller->leadingAnchor())->activate();
    wrapper->topAnchor().constraintEqualTo(scroller->topAnchor())->activate();
    wrapper->heightAnchor().constraintEqualTo(heightAnchor())->activate();
    scroller_ = scroller;
    scrollWrapperView_ = wrapper;
    UIView::dd_contentStronger(*this);
}

void DDScrollableStorageView::addview(const std::shared_ptr<kit::View>& view)
{
    auto wrapper = scrollWrapperView_.lock();
    wrapper->addSubview(view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (auto last = lastView_.lock()) {
        // Only the newest view is pinned to the wrapper's trailing edge; turning off the old pin
        // stops two views from both claiming to end the row.
        lastViewTrailingCs_->deactivate();
        view->leadingAnchor().constraintEqualTo(last->trailingAnchor(), space_)->activate();
    } else {
        view->leadingAnchor().constraintEqualTo(wrapper->leadingAnchor(), space_)->activate();
    }
    view->centerYAnchor().constraintEqualTo(wrapper->centerYAnchor())->activate();
    // Example: a space of 10 and two 50-point views give a wrapper 10+50+10+50+10 = 130 wide.
    lastViewTrailingCs_ = view->trailingAnchor().constraintEqualTo(wrapper->trailingAnchor(), -space_);
    lastViewTrailingCs_->activate();
    lastView_ = view;
    setNeedsLayout();
    // Duplicates are skipped, so removeView, which replays this array, adds each view only once.
    if (std::find(viewArray_.begin(), viewArray_.end(), view) == viewArray_.end())
        viewArray_.push_back(view);
}

void DDScrollableStorageView::removeView(const std::shared_ptr<kit::View>& view)
{
    const auto found = std::find(viewArray_.begin(), viewArray_.end(), view);
    if (found == viewArray_.end())
        return;
    // Clearing drops lastView_ and the trailing pin, so the replay starts again from the wrapper's
    // leading edge.
    clear();
    viewArray_.erase(found);
    // Each remaining view is appended again in its stored order, so the gap left by the removed
    // view closes.
    for (const auto& remaining : std::vector(viewArray_))
        addview(remaining);
}

void DDScrollableStorageView::clear()
{
    // The views stay in viewArray_, which is what lets removeView put them back afterwards.
    for (const auto& view : viewArray_)
        view->removeFromSuperview();
    lastView_.reset();
    lastViewTrailingCs_.reset();
    setNeedsLayout();
}

void DDScrollableStorageView::layoutSubviews()
{
    View::layoutSubviews();
    auto scroller = scroller_.lock();
    auto wrapper = scrollWrapperView_.lock();
    if (scroller && wrapper)
        scroller->setContentSize(wrapper->frame().size);
}
