/*
 * Makes a tap recogniser that runs the action, adds it to the view, and returns it so the caller
 * can configure or remove it later.
 */
#include "app/Library/Category/UIView+Gesture.h"

namespace UIView {

std::shared_ptr<kit::TapGestureRecognizer> dd_addTapgestureWithTarget(
    kit::View& view, kit::GestureRecognizer::Action action)
{
    auto tap = std::make_shared<kit::TapGestureRecognizer>(std::move(action));
    view.addGestureRecognizer(tap);
    return tap;
}

} // namespace UIView
