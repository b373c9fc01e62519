/*
 * Each factory makes a default item and sets only the fields of its own kind, so the others stay
 * empty; a custom view or fixed space gets no action, and trigger calls the stored action when
 * there is one.
 */
#include "kit/ui/controllers/BarButtonItem.h"

namespace kit {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(ImagePtr image, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = std::make_shared<BarButtonItem>();
    item->fixedSpace_ = true;
    item->width_ = width;
    return item;
}

// An item with no action does nothing here until setAction gives it one; a fixed space or custom
// view starts that way.
void BarButtonItem::trigger()
{
    if (action_)
        action_(*this);
}

} // namespace kit
