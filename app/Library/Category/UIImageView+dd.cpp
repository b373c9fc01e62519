/*
 * Pins an image view's height to its width, times the current image's height-to-width ratio.
 */
#include "app/Library/Category/UIImageView+dd.h"

#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/LayoutAnchor.h"

namespace UIImageView {

void dd_aspectRatio(kit::ImageView& view)
{
    if (!view.image())
        return;
    const kit::Size size = view.image()->size();
    // With no image or a zero width, no constraint is added, and the division by zero is avoided.
    if (size.width <= 0)
        return;
    kit::makeConstraints(view, [&](kit::ConstraintMaker& make) {
        make.height().equalTo(view.widthAnchor()).multipliedBy(size.height / size.width);
    });
}

} // namespace UIImageView
