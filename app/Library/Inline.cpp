#include "app/Library/Inline.h"

#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"

std::weak_ptr<kit::TabBarController> RootTabBarController;

std::shared_ptr<kit::NavigationController> CurrentNavigationController()
{
    auto root = RootTabBarController.lock();
    if (!root || root->selectedIndex() >= root->viewControllers().size())
        return nullptr;
    return std::dynamic_pointer_cast<kit::NavigationController>(root->viewControllers()[root->selectedIndex()]);
}
