#pragma once
// Content priorities in one call, and hairline separators along a view's top or bottom edge.
#include "kit/ui/View.h"

namespace UIView {

// Hugging and compression resistance at 1000 on both axes: the view keeps its natural size.
void dd_contentStronger(kit::View& view);
// The same four at 250: the view gives way first.
void dd_contentWeaker(kit::View& view);

// Edge codes of dd_addBorderWithType.
inline constexpr unsigned DDBorderTop = 2;
inline constexpr unsigned DDBorderBottom = 8;

// Adds, as the topmost subview, an image view of dd_sepLineImage on dd_separatorColor held by
// constraints to the view's leading and trailing edges and to the chosen edge; it is one hairline
// thick by its picture. Other codes add nothing. It cannot be taken off through this extension.
void dd_addBorderWithType(kit::View& view, unsigned type);
void dd_addTopBorder(kit::View& view);
void dd_addBottomBorder(kit::View& view);

} // namespace UIView
