#pragma once
// Process-wide ways to the root of the app, for code that opens a screen outside any stack of its
// own (a link, an avatar) or acts on the whole window (after sign-in, at sign-out). Both only read
// the screens; they own nothing.
#include <memory>

namespace kit {
class NavigationController;
class TabBarController;
class Window;
} // namespace kit

// The root tab bar controller, set first thing at launch from the window's root screen and never
// changed; none before that.
extern std::weak_ptr<kit::TabBarController> RootTabBarController;

// The screen selected in the root tab bar when it is a navigation stack; none otherwise, and none
// before launch has set the root.
std::shared_ptr<kit::NavigationController> CurrentNavigationController();

// Front to back, the first window that is shown, not fully transparent and of normal level; none
// when there is no such window.
kit::Window* DDCurrentWindow();
