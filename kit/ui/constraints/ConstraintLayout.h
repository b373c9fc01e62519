#pragma once
// The constraint layout of view trees. Each tree's root keeps one solver for the active
// constraints among its views; a layout pass solves it when something changed and gives each view
// outside autoresizing (translatesAutoresizingMaskIntoConstraints false) its frame, before that
// view's superview runs layoutSubviews. Views with the flag on keep the frame set by hand or by
// their autoresizing mask and are held fixed in the solver. Intrinsic content sizes enter as
// hugging (size ≤ intrinsic) and compression resistance (size ≥ intrinsic) at the view's
// priorities; a view whose height follows its width is measured again at the width found.
#include "kit/ui/View.h"

namespace kit {

// The smallest size of the view at the given width under the constraints inside its own subtree
// (those with its superview do not count), as rows are measured. The view's frame is not changed.
// The view's solver is kept, so measuring again after a constant changed is incremental.
Size systemLayoutSizeFittingSize(View& view, double targetWidth);

} // namespace kit
