#pragma once
// An item of a collection view. What it shows goes into contentView, which fills the cell; the
// selected background shows while the item is highlighted or selected (ListCell.h).
#include "kit/ui/lists/ListCell.h"

namespace kit {

class CollectionViewCell : public ListCell {
public:
    explicit CollectionViewCell(const Rect& frame = {}) : ListCell(frame) {}

    void layoutSubviews() override;
};

} // namespace kit
