/*
 * Builds the back button and its bar items, and decides what going back does: a screen heading its
 * navigation stack dismisses it, and any other screen pops.
 */
#include "app/Library/Base/DDBackItem.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIButton+TouchArea.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controllers/NavigationController.h"

namespace DDBackItem {

std::shared_ptr<DDButton> backBtn(std::function<void()> action)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    UIButton::dd_setImage(*button, DDImages::imageNamed("backward"));
    button->setTitle("返回", kit::ControlState::Normal);
    button->titleLabel()->setFont(UIFont::customFontOfSize(15));
    button->sizeToFit();
    button->setContentEdgeInsets({0, -18, 0, 0});
    // Negative insets widen the touch area by 5 points above and below, 10 on the left and 15 on
    // the right.
    UIButton::setHitTestEdgeInsets(*button, {-5, -10, -5, -15});
    UIButton::dd_addTarget(*button, [action = std::move(action)](kit::Control&) {
        // A null action is allowed; the tap then does nothing.
        if (action)
            action();
    });
    return button;
}

void addBackItem(kit::ViewController& screen, std::function<void()> action)
{
    screen.navigationItem().setLeftBarButtonItems(
        {kit::BarButtonItem::fixedSpace(-5), kit::BarButtonItem::withCustomView(backBtn(std::move(action)))});
}

bool isFirstOfItsStack(kit::ViewController& screen)
{
    auto* stack = screen.navigationController();
    // The stack's first screen is compared by address, and an empty stack gives false.
    return stack && !stack->viewControllers().empty() && stack->viewControllers().front().get() == &screen;
}

void doBack(kit::ViewController& screen)
{
    if (isFirstOfItsStack(screen)) {
        screen.dismissViewController(true);
        return;
    }
    // A screen in no stack is neither dismissed nor popped, so the tap does nothing.
    if (auto* stack = screen.navigationController())
        stack->popViewController(true);
}

} // namespace DDBackItem
