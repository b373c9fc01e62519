#pragma once
// The bar across the top of a navigation stack: 64 points tall, the upper 20 lying under the status
// bar. It shows the top screen's title (or title view) and its left and right items; when the top
// screen has no left items of its own, a way back to the screen below. A title view is sized by its
// sizeThatFits for the room between the items (a plain view keeps its own size). An item the bar
// makes (a title or a picture) takes touches over the bar's height and at least 44 points of width,
// however small it shows; near the title view, the item's touch area wins.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Image.h"
#include "kit/ui/controllers/NavigationItem.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/View.h"

#include <functional>
#include <optional>

namespace kit {

class Label;

class NavigationBar : public View {
public:
    static constexpr double Height = 64;
    static constexpr double StatusBarHeight = kit::StatusBarHeight;

    // The look given to every bar made afterwards, process-wide.
    struct Appearance {
        std::optional<Color> barTintColor;
        std::optional<Color> tintColor;
        TextAttributes titleTextAttributes;
        ImagePtr backgroundImage;
        ImagePtr shadowImage;
    };
    static Appearance& appearance();

    NavigationBar();

    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    // The bar's colour; none gives the platform's light grey.
    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    // The title's font and colour; what is not given is bold 17 points, black.
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    // Stretched over the whole bar in place of the bar's colour.
    const ImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(ImagePtr image);
    // The line under the bar: a hairline when none is set, else this image; an empty image draws none.
    const ImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(ImagePtr image);

    // The items shown: the top screen's and, for the way back, the one below it (either may be null).
    void setItems(const NavigationItem* top, const NavigationItem* below);
    // What a tap on the way back does.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }

    // The title label, the way back and the item views, for finding them.
    Label& titleLabel() const { return *titleLabel_; }
    View* backButton() const { return backButton_.get(); }
    // The views of the left items from the edge inwards, the way back included.
    std::vector<View*> leftItemViews() const;

    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    struct Slot {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view; // none for a fixed space
    };
    void clearItems();
    void styleTitle();
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item) const;

    bool translucent_ = true;
    std::optional<Color> barTintColor_;
    TextAttributes titleAttributes_;
    ImagePtr backgroundImage_;
    ImagePtr shadowImage_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<View> backButton_;
    std::vector<Slot> left_;
    std::vector<Slot> right_;
};

} // namespace kit
