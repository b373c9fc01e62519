/*
 * Builds the app's buttons: a base that fills its image view and clips to its bounds, and
 * factories that set rounded backgrounds, fonts, title colours and heights for the styled, image
 * and follow variants. The follow button carries a title, colour and background for each control
 * state, so callers switch its look by setting it selected or disabled. intrinsicContentSize adds
 * a stored extra width to the base size, so layout widens the button by a fixed amount.
 */
#include "app/Library/Widget/DDButton.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double styledHeight = 40;
constexpr double styledFontSize = 15;
constexpr double followsFontSize = 13;
constexpr double followsDefaultHeight = 25;

std::shared_ptr<DDButton> styled(const std::string& title, kit::Color color)
{
    auto button = DDButton::btnWithFontSize(styledFontSize, color);
    // Adds a height constraint of 40 and leaves the width to the title and the caller's layout.
    kit::makeConstraints(*button, [](kit::ConstraintMaker& make) { make.height().equalTo(styledHeight); });
    button->setTitle(title, kit::ControlState::Normal);
    return button;
}

} // namespace

DDButton::DDButton(kit::ButtonType type, const kit::Rect& frame) : kit::Button(type, frame)
{
    imageView()->setContentMode(kit::ContentMode::ScaleAspectFill);
    setClipsToBounds(true);
}

std::shared_ptr<DDButton> DDButton::buttonWithType(kit::ButtonType type)
{
    return std::make_shared<DDButton>(type);
}

std::shared_ptr<DDButton> DDButton::btnWithFontSize(double fontSize, kit::Color color)
{
    auto button = buttonWithType(kit::ButtonType::Custom);
    // A rounded image of radius 4 in the given colour becomes the background, with white titles on
    // it.
    UIButton::dd_setBackgroundImage(*button, UIImage::dd_roundImageWithCornerRadios(4, color));
    button->setTitleColor(kit::Color{1, 1, 1, 1}, kit::ControlState::Normal);
    button->titleLabel()->setFont(UIFont::customFontOfSize(fontSize));
    return button;
}

std::shared_ptr<DDButton> DDButton::greenBtnWithTitle(const std::string& title)
{
    return styled(title, UIColor::dd_lightGreenColor());
}

std::shared_ptr<DDButton> DDButton::blackBtnWithTitle(const std::string& title)
{
    return styled(title, UIColor::dd_themeBlackColor());
}

std::shared_ptr<DDButton> DDButton::imageBtn()
{
    auto button = buttonWithType(kit::ButtonType::Custom);
    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Fill);
    button->setContentVerticalAlignment(kit::ContentVerticalAlignment::Fill);
    button->setContentMode(kit::ContentMode::ScaleToFill);
    // A compression resistance of 249 on both axes lets layout shrink the image button before
    // views that resist more.
    for (auto axis : {kit::LayoutAxis::Horizontal, kit::LayoutAxis::Vertical})
        button->setContentCompressionResistancePriority(249, axis);
    // Shows the placeholder until the caller sets another background.
    button->setBackgroundImage(UIImage::dd_placeHolderImg(), kit::ControlState::Normal);
    return button;
}

std::shared_ptr<DDButton> DDButton::dd_followsBtnWithHeight(double height)
{
    // A height of 0 means the default of 25; the rounded images below are made at the final
    // height.
    if (height == 0)
        height = followsDefaultHeight;
    const kit::Color white{1, 1, 1, 1};
    const kit::Color green = UIColor::dd_lightGreenColor();
    auto button = buttonWithType(kit::ButtonType::Custom);
    button->titleLabel()->setFont(UIFont::customFontOfSize(followsFontSize));

    auto invite = UIImage::dd_roundImageWithHeight(height, green, green);
    // Normal and Highlighted share the same title, white text and green image, so pressing the
    // button shows no change.
    for (unsigned state : {kit::ControlState::Normal, kit::ControlState::Highlighted}) {
        button->setTitle("邀请", state);
        button->setTitleColor(white, state);
        button->setBackgroundImage(invite, state);
    }
    button->setTitle("关注", kit::ControlState::Selected);
    button->setTitleColor(white, kit::ControlState::Selected);
    // Selected uses a black fill; Disabled, below, uses a clear fill with text colour B.
    button->setBackgroundImage(UIImage::dd_roundImageWithHeight(height, UIColor::dd_themeBlackColor(), std::nullopt),
        kit::ControlState::Selected);
    button->setTitle("已关注", kit::ControlState::Disabled);
    button->setTitleColor(UIColor::dd_textColorB(), kit::ControlState::Disabled);
    button->setBackgroundImage(
        UIImage::dd_roundImageWithHeight(height, kit::Color{0, 0, 0, 0}, std::nullopt), kit::ControlState::Disabled);
    return button;
}

void DDButton::setIntrinsicExtendWidth(double width)
{
    extendWidth_ = width;
    // Invalidated so that layout asks intrinsicContentSize again and the new extra width takes
    // effect.
    invalidateIntrinsicContentSize();
}

kit::Size DDButton::intrinsicContentSize() const
{
    kit::Size size = kit::Button::intrinsicContentSize();
    // Example: a base width of 60 with an extra width of 20 gives 80; the height is unchanged.
    size.width += intrinsicExtendWidth();
    return size;
}
