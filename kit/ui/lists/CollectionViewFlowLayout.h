#pragma once
// Places a collection's items in lines: along the scroll direction, section after section, each a
// header (its reference size: the height when scrolling vertically, the width when horizontally),
// the section inset, then lines of items across. A line takes items while they fit with the
// minimum inter-item spacing between them; lines stand the minimum line spacing apart. Items of a
// line are centred on its middle; a line of several items is spread to both insets, except the
// section's last line, which keeps the minimum spacing from the leading inset; a lone item is
// centred, unless it ends a section of several lines. The collection's delegate may answer each
// size, inset and spacing per item or section.
#include "kit/graphics/Geometry.h"
#include "kit/ui/lists/IndexPath.h"

#include <vector>

namespace kit {

class CollectionView;

enum class CollectionViewScrollDirection { Vertical, Horizontal };

class CollectionViewFlowLayout {
public:
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing) { minimumLineSpacing_ = spacing; }
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { minimumInteritemSpacing_ = spacing; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const EdgeInsets& insets) { sectionInset_ = insets; }
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction) { scrollDirection_ = direction; }
    Size headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(Size size) { headerReferenceSize_ = size; }

    // Places everything for the collection's current counts, bounds and delegate answers.
    void prepare(CollectionView& collectionView);
    Size contentSize() const { return contentSize_; }
    // Empty for an item or header that is not there.
    Rect frameForItem(const IndexPath& indexPath) const;
    Rect frameForHeader(int section) const;
    // The items whose frames meet the rectangle, in order.
    std::vector<IndexPath> itemsInRect(const Rect& rect) const;
    std::vector<int> headersInRect(const Rect& rect) const;

private:
    Size itemSize_{50, 50};
    double minimumLineSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    EdgeInsets sectionInset_;
    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
    Size headerReferenceSize_;

    std::vector<std::vector<Rect>> items_;
    std::vector<Rect> headers_;
    Size contentSize_;
};

} // namespace kit
