#pragma once
// A button: a title (titleLabel) and an image (imageView) side by side, over a background image,
// each chosen per control state. A state without its own value shows the normal state's. Content
// sits inside contentEdgeInsets, aligned by the content alignments; imageEdgeInsets and
// titleEdgeInsets move each part within that. The image's view is never larger than the content
// (and fills it when both alignments fill); its content mode fits the picture in. The natural size is the image and
// title side by side plus contentEdgeInsets (or the background image's size when that is larger).
//
// A system button draws its title in the tint colour, its images as templates of it, and fades
// while highlighted; a custom button draws them as given, with white titles by default. A disabled
// button without an image or background image of its own for that state draws the one it falls
// back to dimmed.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Image.h"
#include "kit/ui/controls/Control.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class ImageView;
class Label;

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom, const Rect& frame = {});
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    // An empty title, a missing attributed title, colour or image leaves the state to the normal one.
    void setTitle(std::string title, unsigned state);
    std::string titleForState(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
    std::optional<AttributedString> attributedTitleForState(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    Color titleColorForState(unsigned state) const;
    void setImage(ImagePtr image, unsigned state);
    ImagePtr imageForState(unsigned state) const;
    void setBackgroundImage(ImagePtr image, unsigned state);
    ImagePtr backgroundImageForState(unsigned state) const;

    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    ImagePtr currentImage() const { return imageForState(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);

    // Widens (negative) or narrows (positive) where touches count, from the bounds; a disabled or
    // hidden button, or one with all four zero, uses its bounds.
    EdgeInsets hitTestEdgeInsets() const { return hitTestEdgeInsets_; }
    void setHitTestEdgeInsets(const EdgeInsets& insets) { hitTestEdgeInsets_ = insets; }

    // Always there; set its font and line break here. Its text and colour follow the state.
    Label* titleLabel() const { return titleLabel_.get(); }
    ImageView* imageView() const { return imageView_.get(); }

    virtual Rect backgroundRectForBounds(const Rect& bounds) const;
    virtual Rect contentRectForBounds(const Rect& bounds) const;
    virtual Rect titleRectForContentRect(const Rect& contentRect) const;
    virtual Rect imageRectForContentRect(const Rect& contentRect) const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    bool pointInside(Point point) const override;
    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

protected:
    void stateDidChange() override;
    void tintColorDidChange() override;

private:
    template <class T> using PerState = std::map<unsigned, T>;
    void update();
    Size titleSize() const;
    Size imageSize() const;
    // The part of a row of image then title laid out in the rectangle.
    Rect place(const Rect& area, bool image) const;
    // The opacity of the picture of `images` for the current state: dimmed when disabled and
    // falling back to another state's.
    double imageAlpha(const PerState<ImagePtr>& images) const;

    ButtonType type_;
    PerState<std::string> titles_;
    PerState<AttributedString> attributedTitles_;
    PerState<Color> titleColors_;
    PerState<ImagePtr> images_;
    PerState<ImagePtr> backgroundImages_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets hitTestEdgeInsets_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    ImagePtr templateSource_; // the image a system button shows as a template, and that template
    ImagePtr templateImage_;
    Size laidOutTitle_; // to notice a font set straight on titleLabel
};

} // namespace kit
