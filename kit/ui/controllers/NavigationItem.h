#pragma once
// What a screen shows in the navigation bar while it is on top of the stack. Every change is told
// to the stack holding the screen, so a bar that shows the item follows it.
#include "kit/ui/controllers/BarButtonItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class View;

class NavigationItem {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title), changed(); }
    // Shown in place of the title.
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view) { titleView_ = std::move(view), changed(); }
    // Left items from the bar's left edge inwards; right items from the right edge inwards.
    const Items& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(Items items) { left_ = std::move(items), changed(); }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { setLeftBarButtonItems(listOf(std::move(item))); }
    const Items& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(Items items) { right_ = std::move(items), changed(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { setRightBarButtonItems(listOf(std::move(item))); }
    // Shown by the bar as the way back from the next screen; the title is used when none is set.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) { back_ = std::move(item), changed(); }
    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides) { hidesBack_ = hides, changed(); }

    // For the navigation controller that holds the screen.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    static Items listOf(std::shared_ptr<BarButtonItem> item) { return item ? Items{std::move(item)} : Items{}; }
    void changed()
    {
        if (onChange_)
            onChange_();
    }

    std::string title_;
    std::shared_ptr<View> titleView_;
    Items left_;
    Items right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBack_ = false;
    std::function<void()> onChange_;
};

} // namespace kit
