/*
 * Fills the cell with its content view, then lays out the backgrounds.
 */
#include "kit/ui/lists/CollectionViewCell.h"

namespace kit {

void CollectionViewCell::layoutSubviews()
{
    contentView()->setFrame(bounds());
    layoutBackgrounds();
}

} // namespace kit
