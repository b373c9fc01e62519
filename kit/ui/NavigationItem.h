#pragma once
// What a screen shows in the navigation bar while it is on top of the stack.
#include "kit/ui/BarButtonItem.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class View;

struct NavigationItem {
    std::string title;
    std::shared_ptr<View> titleView;
    // Left to right from the bar's left edge; right items from the right edge inwards.
    std::vector<std::shared_ptr<BarButtonItem>> leftBarButtonItems;
    std::vector<std::shared_ptr<BarButtonItem>> rightBarButtonItems;
    // Shown by the bar for the next screen's way back; the title is used when none is set.
    std::shared_ptr<BarButtonItem> backBarButtonItem;
    bool hidesBackButton = false;

    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { leftBarButtonItems = {std::move(item)}; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { rightBarButtonItems = {std::move(item)}; }
};

} // namespace kit
