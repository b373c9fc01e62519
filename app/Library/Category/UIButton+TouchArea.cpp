#include "app/Library/Category/UIButton+TouchArea.h"

namespace UIButton {

// The button keeps the insets itself, so its point-inside test serves every button.
void setHitTestEdgeInsets(kit::Button& button, const kit::EdgeInsets& insets)
{
    button.setHitTestEdgeInsets(insets);
}

kit::EdgeInsets hitTestEdgeInsets(const kit::Button& button)
{
    return button.hitTestEdgeInsets();
}

} // namespace UIButton
