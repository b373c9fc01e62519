#pragma once
// An image view sized by its picture's proportions.
#include "kit/ui/controls/ImageView.h"

namespace UIImageView {

// Height = width x the current picture's height / width, as a constraint. A later picture does not
// change it; without a picture of some width nothing is added.
void dd_aspectRatio(kit::ImageView& view);

} // namespace UIImageView
