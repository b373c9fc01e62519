#include "app/Library/Category/UIView+Additions.h"

namespace UIView {
namespace {

void setContentPriorities(kit::View& view, float priority)
{
    for (auto axis : {kit::LayoutAxis::Horizontal, kit::LayoutAxis::Vertical}) {
        view.setContentCompressionResistancePriority(priority, axis);
        view.setContentHuggingPriority(priority, axis);
    }
}

} // namespace

void dd_contentStronger(kit::View& view) { setContentPriorities(view, 1000); }
void dd_contentWeaker(kit::View& view) { setContentPriorities(view, 250); }

} // namespace UIView
