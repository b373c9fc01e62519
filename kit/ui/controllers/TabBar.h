#pragma once
// The 49-point bar at the bottom of a tab bar controller: one slot per screen, side by side in equal
// widths, each an image over a title. Views the app adds to the bar stay above the slots.
#include "kit/ui/controllers/TabBarItem.h"
#include "kit/ui/View.h"

#include <functional>
#include <optional>
#include <vector>

namespace kit {

class TabBar : public View {
public:
    static constexpr double Height = 49;

    TabBar();

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // The bar's colour; none gives the platform's light grey.
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);

    // The items in slot order and the selected slot; a tap on a slot reports its index.
    void setItems(const std::vector<const TabBarItem*>& items, std::size_t selected);
    void setOnSlotTapped(std::function<void(std::size_t)> onTapped) { onSlotTapped_ = std::move(onTapped); }
    // The slot views, in order, for finding them on screen.
    const std::vector<std::shared_ptr<View>>& slots() const { return slots_; }

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    bool translucent_ = true;
    std::optional<Color> barTintColor_;
    std::vector<std::shared_ptr<View>> slots_;
    std::function<void(std::size_t)> onSlotTapped_;
};

} // namespace kit
