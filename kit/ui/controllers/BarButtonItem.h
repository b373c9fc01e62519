#pragma once
// An item of a navigation bar: a title, an image, a view of the caller's own, or a fixed space
// (a negative width pulls the next item towards the bar's edge). The bar makes the view that shows it.
#include "kit/graphics/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {

class View;

class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem&)>;

    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(ImagePtr image, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) { image_ = std::move(image); }
    const std::shared_ptr<View>& customView() const { return customView_; }
    bool isFixedSpace() const { return fixedSpace_; }
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    void setAction(Action action) { action_ = std::move(action); }
    // What a tap on the item does.
    void trigger();

private:
    std::string title_;
    ImagePtr image_;
    std::shared_ptr<View> customView_;
    bool fixedSpace_ = false;
    double width_ = 0;
    Action action_;
};

} // namespace kit
