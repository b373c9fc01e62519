#pragma once
// The platform's edit menu: a dark rounded bubble with a row of items ("复制"), pointing with its
// arrow at a rectangle of a view: from above when there is room, else from below. It shows in a
// window of its own over the screen; choosing an item hides the menu, then runs the item's action;
// a touch anywhere else only hides it. A newer menu replaces the one shown. Main thread only.
#include "kit/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class View;
class Window;

struct MenuItem {
    std::string title;
    std::function<void()> action;
};

class MenuController {
public:
    static MenuController& shared();

    // The rectangle is in the view's coordinates; a view in no window shows nothing.
    void showMenu(std::vector<MenuItem> items, const Rect& target, const View& in);
    void hideMenu();
    bool isMenuVisible() const;
    // The bubble with its arrow, in the screen's coordinates.
    Rect menuFrame() const;
    Window& window() { return *window_; }

private:
    MenuController();

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> beside_;
    std::shared_ptr<View> bubble_;
};

} // namespace kit
