/*
 * Unwraps in a fixed order: the presented chain first, then one tab bar, then one navigation
 * stack. A stack inside the selected tab therefore yields its top screen, but a tab bar inside a
 * stack is returned as it is.
 */
#include "app/Library/DDTopMostScreen.h"

#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

std::shared_ptr<kit::ViewController> DDTopMostScreen()
{
    kit::Window* window = kit::Window::keyWindow();
    std::shared_ptr<kit::ViewController> top = window ? window->rootViewController() : nullptr;
    if (!top)
        return nullptr;
    while (auto presented = top->presentedViewController())
        top = presented;
    if (auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(top); tabs && tabs->selectedViewController())
        top = tabs->selectedViewController()->shared_from_this();
    // An empty stack is returned itself rather than nothing.
    if (auto stack = std::dynamic_pointer_cast<kit::NavigationController>(top);
        stack && !stack->viewControllers().empty())
        top = stack->viewControllers().back();
    return top;
}
