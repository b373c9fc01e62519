#pragma once
// What a screen shows in its slot of a tab bar. Images in the Automatic rendering mode are drawn as
// templates: the bar's tint when selected, grey otherwise; AlwaysOriginal images keep their colours.
// Every change is told to the tab bar controller holding the screen.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <string>

namespace kit {

class TabBarItem {
public:
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title), changed(); }
    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) { image_ = std::move(image), changed(); }
    // Shown while selected; the image when none is set.
    const ImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(ImagePtr image) { selectedImage_ = std::move(image), changed(); }
    // The title's font and colour, normally or when selected.
    const TextAttributes& titleTextAttributes(bool selected) const { return selected ? selectedTitle_ : normalTitle_; }
    void setTitleTextAttributes(const TextAttributes& attributes, bool selected)
    {
        (selected ? selectedTitle_ : normalTitle_) = attributes, changed();
    }
    // Moves the title from its place; a negative vertical value moves it up.
    Point titlePositionAdjustment() const { return titleAdjustment_; }
    void setTitlePositionAdjustment(Point offset) { titleAdjustment_ = offset, changed(); }

    // For the tab bar controller that holds the screen.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed()
    {
        if (onChange_)
            onChange_();
    }

    std::string title_;
    ImagePtr image_;
    ImagePtr selectedImage_;
    TextAttributes normalTitle_;
    TextAttributes selectedTitle_;
    Point titleAdjustment_;
    std::function<void()> onChange_;
};

} // namespace kit
