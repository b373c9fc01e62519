/*
 * Hides the navigation bar while the shop is showing and shows it again on the stack that hid it.
 * A page message closes the shop only if it is exactly the close command.
 */
#include "app/discovery/DDShopController.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/controllers/NavigationController.h"

void DDShopController::viewWillAppear(bool animated)
{
    DDWebViewController::viewWillAppear(animated);
    if (auto* stack = navigationController()) {
        // Held weakly so the bar can be restored on this stack after the shop has been popped from
        // it.
        barOwner_ = kit::sharedFrom(stack);
        stack->setNavigationBarHidden(true, animated);
    }
}

void DDShopController::viewWillDisappear(bool animated)
{
    DDWebViewController::viewWillDisappear(animated);
    if (auto stack = barOwner_.lock())
        stack->setNavigationBarHidden(false, animated);
}

void DDShopController::handelJSBridgeWithData(const kit::Value& data, CallBackBlock)
{
    if (textOfMessage(data) != kCloseCommand)
        return;
    // Pops only while the shop is on top, so a late message cannot pop some other screen.
    if (auto* stack = navigationController(); stack && stack->topViewController() == this)
        stack->popViewController(true);
}
