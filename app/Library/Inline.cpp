/*
 * Reads the weak root and the live window list on each call, so neither function keeps a screen or
 * window alive.
 */
#include "app/Library/Inline.h"

#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

std::weak_ptr<kit::TabBarController> RootTabBarController;

std::shared_ptr<kit::NavigationController> CurrentNavigationController()
{
    auto root = RootTabBarController.lock();
    // The bound check keeps a selection past the end of the tab list from indexing out of range. A
    // selected tab that is not a navigation stack fails the cast and yields none.
    if (!root || root->selectedIndex() >= root->viewControllers().size())
        return nullptr;
    return std::dynamic_pointer_cast<kit::NavigationController>(root->viewControllers()[root->selectedIndex()]);
}

kit::Window* DDCurrentWindow()
{
    auto windows = kit::Window::windows();
    // Walks the list from its end, so the last qualifying window in it is the one returned.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        kit::Window* window = *it;
        if (!window->isHidden() && window->alpha() > 0 && window->windowLevel() == kit::WindowLevelNormal)
            return window;
    }
    return nullptr;
}
