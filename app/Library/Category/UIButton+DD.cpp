/*
 * Adds tap actions, and sets button images for the normal state along with a copy redrawn at a
 * fixed opacity for the highlighted state.
 */
#include "app/Library/Category/UIButton+DD.h"

#include "app/Library/Category/UIImage+Additions.h"

namespace UIButton {
namespace {

constexpr double pressedAlpha = 0.6;

kit::ImagePtr pressed(const kit::ImagePtr& image)
{
    // A null image stays null for the highlighted state too, so passing none clears both states
    // together.
    return image ? UIImage::dd_imageWithAlpha(*image, pressedAlpha) : nullptr;
}

} // namespace

kit::Control::ActionId dd_addTarget(kit::Button& button, kit::Control::Action action)
{
    // Hands back the id that kit gives for the action.
    return button.addTarget(std::move(action), kit::ControlEvents::TouchUpInside);
}

void dd_setImage(kit::Button& button, const kit::ImagePtr& image)
{
    button.setImage(image, kit::ControlState::Normal);
    button.setImage(pressed(image), kit::ControlState::Highlighted);
}

void dd_setBackgroundImage(kit::Button& button, const kit::ImagePtr& image)
{
    button.setBackgroundImage(image, kit::ControlState::Normal);
    button.setBackgroundImage(pressed(image), kit::ControlState::Highlighted);
}

} // namespace UIButton
