#pragma once
// Content priorities in one call, and hairline separators along a view's top or bottom edge.
#include "kit/ui/View.h"

namespace UIView {

// Hugging and compression resistance at 1000 on both axes: the view keeps its natural size.
void dd_contentStronger(kit::View& view);
// The same four at 250: the view gives way first.
void dd_contentWeaker(kit::View& view);

} // namespace UIView
