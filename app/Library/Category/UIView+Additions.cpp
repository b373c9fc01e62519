/*
 * Sets a view's hugging and compression resistance in one step, and adds separator lines pinned by
 * constraints to a view's top or bottom edge. The top and bottom helpers pass their edge code to
 * dd_addBorderWithType, which adds the line.
 */
#include "app/Library/Category/UIView+Additions.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"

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

void dd_contentStronger(kit::View& view)
{
    setContentPriorities(view, 1000);
}
void dd_contentWeaker(kit::View& view)
{
    setContentPriorities(view, 250);
}

void dd_addBorderWithType(kit::View& view, unsigned type)
{
    // Codes are compared exactly, not as bits: 2 | 8 = 10 matches neither code, so it adds
    // nothing.
    if (type != DDBorderTop && type != DDBorderBottom)
        return;
    auto line = std::make_shared<kit::ImageView>(UIImage::dd_sepLineImage());
    line->setBackgroundColor(UIColor::dd_separatorColor());
    // The line is made a subview before its constraints are made, so the line and the view have
    // the common ancestor that the constraints need.
    view.addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(view);
        make.trailing().equalTo(view);
        if (type == DDBorderTop)
            make.top().equalTo(view);
        else
            make.bottom().equalTo(view);
    });
}

void dd_addTopBorder(kit::View& view)
{
    dd_addBorderWithType(view, DDBorderTop);
}
void dd_addBottomBorder(kit::View& view)
{
    dd_addBorderWithType(view, DDBorderBottom);
}

} // namespace UIView
