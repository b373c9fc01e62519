#pragma once
// Button shortcuts: the tap action, and images with their pressed look (the same picture at 60 %).
#include "kit/graphics/Image.h"
#include "kit/ui/controls/Button.h"

namespace UIButton {

// For touch up inside only.
kit::Control::ActionId dd_addTarget(kit::Button& button, kit::Control::Action action);
// The image for the normal state, and the same drawn at opacity 0.6 for the highlighted state.
void dd_setImage(kit::Button& button, const kit::ImagePtr& image);
void dd_setBackgroundImage(kit::Button& button, const kit::ImagePtr& image);

} // namespace UIButton
