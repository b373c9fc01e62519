#pragma once
// Enlarged touch areas. Every button, kit's own included, tests touches this way: with insets that
// are not all zero, on an enabled and shown button, a point counts when it lies in the bounds moved
// in by the insets (negative insets widen, positive ones narrow); otherwise the bounds count.
#include "kit/ui/controls/Button.h"

namespace UIButton {

void setHitTestEdgeInsets(kit::Button& button, const kit::EdgeInsets& insets);
// Zero when never set.
kit::EdgeInsets hitTestEdgeInsets(const kit::Button& button);

} // namespace UIButton
