/*
 * Chains added views from left to right with a gap, each filling the container's height. The
 * container's trailing edge stays pinned to the newest view, so its width follows the row.
 */
#include "app/Library/Widget/DDStorageView.h"

#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/constraints/LayoutConstraint.h"

DDStorageView::DDStorageView(const kit::Rect& frame) : View(frame)
{
    setBackgroundColor(kit::Color{0, 0, 0, 0});
    UIView::dd_contentStronger(*this);
}

DDStorageView::~DDStorageView() = default;

void DDStorageView::addview(const std::shared_ptr<kit::View>& view)
{
    addSubview(view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (auto last = lastView_.lock()) {
        // The old trailing pin is turned off so that only the newest view ends the row.
        lastViewTrailingCs_->deactivate();
        view->leadingAnchor().constraintEqualTo(last->trailingAnchor(), space_)->activate();
    } else {
        // The first view starts flush at the leading edge, with no gap.
        view->leadingAnchor().constraintEqualTo(leadingAnchor())->activate();
    }
    view->topAnchor().constraintEqualTo(topAnchor())->activate();
    view->bottomAnchor().constraintEqualTo(bottomAnchor())->activate();
    lastViewTrailingCs_ = view->trailingAnchor().constraintEqualTo(trailingAnchor());
    lastViewTrailingCs_->activate();
    lastView_ = view;
}
