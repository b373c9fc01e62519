#pragma once
// A tap recogniser added in one call.
#include "kit/ui/gestures/TapGestureRecognizer.h"

#include <memory>

namespace UIView {

// One tap of one finger runs the action. Whether the view takes touches is left as it is: a label or
// image view must be switched on by its owner for the tap to arrive.
std::shared_ptr<kit::TapGestureRecognizer> dd_addTapgestureWithTarget(
    kit::View& view, kit::GestureRecognizer::Action action);

} // namespace UIView
