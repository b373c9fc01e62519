#include "app/Library/Widget/DDScrollableStorageView.h"

#include "app/Library/Category/UIView+Additions.h"
#include "kit/ui/LayoutConstraint.h"
#include "kit/ui/ScrollView.h"

#include <algorithm>

namespace {

std::shared_ptr<kit::LayoutConstraint> activated(kit::LayoutAnchor first, kit::LayoutAnchor second, double constant = 0)
{
    auto constraint = kit::LayoutConstraint::make(first, kit::LayoutRelation::Equal, second, 1, constant);
    constraint->activate();
    return constraint;
}

} // namespace

std::shared_ptr<DDScrollableStorageView> DDScrollableStorageView::initWithFrame(const kit::Rect& frame)
{
    std::shared_ptr<DDScrollableStorageView> view(new DDScrollableStorageView(frame));
    view->build();
    return view;
}

DDScrollableStorageView::DDScrollableStorageView(const kit::Rect& frame) : View(frame) {}

DDScrollableStorageView::~DDScrollableStorageView() = default;

void DDScrollableStorageView::build()
{
    setBackgroundColor(kit::Color{0, 0, 0, 0});
    auto scroller = std::make_shared<kit::ScrollView>(bounds());
    scroller->setShowsHorizontalScrollIndicator(false);
    scroller->setScrollsToTop(false);
    addSubview(scroller);
    scroller->setTranslatesAutoresizingMaskIntoConstraints(false);
    activated(scroller->leadingAnchor(), leadingAnchor());
    activated(scroller->trailingAnchor(), trailingAnchor());
    activated(scroller->topAnchor(), topAnchor());
    activated(scroller->bottomAnchor(), bottomAnchor());

    // The line's own views decide its width; its height is the storage view's, so it scrolls
    // only sideways.
    auto wrapper = std::make_shared<kit::View>();
    scroller->addSubview(wrapper);
    wrapper->setTranslatesAutoresizingMaskIntoConstraints(false);
    activated(wrapper->leadingAnchor(), scroller->leadingAnchor());
    activated(wrapper->topAnchor(), scroller->topAnchor());
    activated(wrapper->heightAnchor(), heightAnchor());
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
        lastViewTrailingCs_->deactivate();
        activated(view->leadingAnchor(), last->trailingAnchor(), space_);
    } else {
        activated(view->leadingAnchor(), wrapper->leadingAnchor(), space_);
    }
    activated(view->centerYAnchor(), wrapper->centerYAnchor());
    lastViewTrailingCs_ = activated(view->trailingAnchor(), wrapper->trailingAnchor(), -space_);
    lastView_ = view;
    setNeedsLayout();
    if (std::find(viewArray_.begin(), viewArray_.end(), view) == viewArray_.end())
        viewArray_.push_back(view);
}

void DDScrollableStorageView::removeView(const std::shared_ptr<kit::View>& view)
{
    const auto found = std::find(viewArray_.begin(), viewArray_.end(), view);
    if (found == viewArray_.end())
        return;
    clear();
    viewArray_.erase(found);
    for (const auto& remaining : std::vector(viewArray_))
        addview(remaining);
}

void DDScrollableStorageView::clear()
{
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
