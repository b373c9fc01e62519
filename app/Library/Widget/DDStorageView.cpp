#include "app/Library/Widget/DDStorageView.h"

#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/LayoutConstraint.h"

namespace {

std::shared_ptr<kit::LayoutConstraint> activated(kit::LayoutAnchor first, kit::LayoutAnchor second, double constant = 0)
{
    auto constraint = kit::LayoutConstraint::make(first, kit::LayoutRelation::Equal, second, 1, constant);
    constraint->activate();
    return constraint;
}

} // namespace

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
        lastViewTrailingCs_->deactivate();
        activated(view->leadingAnchor(), last->trailingAnchor(), space_);
    } else {
        activated(view->leadingAnchor(), leadingAnchor());
    }
    activated(view->topAnchor(), topAnchor());
    activated(view->bottomAnchor(), bottomAnchor());
    lastViewTrailingCs_ = activated(view->trailingAnchor(), trailingAnchor());
    lastView_ = view;
}
