#pragma once
// A scrolling grid of items in sections, placed by a flow layout. The data source says what is
// there, the delegate how big it is (for the flow layout) and what happens on taps; both are
// abstract classes whose optional operations have default bodies. Only the items that show are
// alive as cells; a cell that scrolls out waits for reuse under its reuse identifier; taps select
// as in every list (ListView.h). Changes (insert, delete, reload items) expect the data source to
// hold the new items already and apply at once.
#include "kit/ui/lists/CollectionViewCell.h"
#include "kit/ui/lists/CollectionViewFlowLayout.h"
#include "kit/ui/lists/IndexPath.h"
#include "kit/ui/lists/ListView.h"

#include <memory>
#include <optional>
#include <vector>

namespace kit {

class CollectionView;

class CollectionViewDataSource : public ListDataSource<CollectionView> {
public:
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    // The view over a section whose header size is not empty; none leaves the space empty.
    virtual std::shared_ptr<View> viewForHeaderInSection(CollectionView&, int /*section*/) { return nullptr; }
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    // The flow layout's questions; by default its own values.
    virtual Size sizeForItemAtIndexPath(CollectionView&, CollectionViewFlowLayout& layout, const IndexPath&)
    {
        return layout.itemSize();
    }
    virtual EdgeInsets insetForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int /*section*/)
    {
        return layout.sectionInset();
    }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int)
    {
        return layout.minimumLineSpacing();
    }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, CollectionViewFlowLayout& layout, int)
    {
        return layout.minimumInteritemSpacing();
    }
    virtual Size referenceSizeForHeaderInSection(CollectionView&, CollectionViewFlowLayout& layout, int)
    {
        return layout.headerReferenceSize();
    }
};

class CollectionView : public ListView<CollectionViewCell, CollectionViewDataSource, CollectionViewDelegate> {
public:
    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    CollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }

    // The delegate's answers, held for the call, or the defaults when there is none.
    using ListView::delegateOrDefault;

    // A waiting cell of the identifier, else a new one from its factory, sized as the item; a
    // logged error and none for an identifier never registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(
        const std::string& reuseIdentifier, const IndexPath& indexPath);

    // Asks the data source and the layout everything again; the selection is dropped.
    void reloadData();
    void insertItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths);
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths);

    int numberOfSections() const { return int(counts_.size()); }
    int numberOfItemsInSection(int section) const;

    std::optional<IndexPath> indexPathForItemAtPoint(Point point) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const
    {
        return shownCell(indexPath);
    }
    std::vector<IndexPath> indexPathsForVisibleItems() const { return shownPaths(); }

    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // By code: the delegate is not told.
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated) { select(indexPath, animated); }
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated) { deselect(indexPath, animated); }

protected:
    void sizeDidChange(Size oldSize) override;

private:
    bool contains(const IndexPath& path) const override { return !frameOf(path).isEmpty(); }
    std::optional<IndexPath> pathAt(Point point) const override { return indexPathForItemAtPoint(point); }
    Rect frameOf(const IndexPath& path) const override { return layout_->frameForItem(path); }
    void layoutVisibleContent() override;
    std::shared_ptr<CollectionViewCell> askCell(CollectionViewDataSource& source, const IndexPath& path) override;
    void tellWillDisplay(CollectionViewDelegate& delegate, CollectionViewCell& cell, const IndexPath& path) override;
    void tellSelected(CollectionViewDelegate& delegate, const IndexPath& path) override;
    void tellDeselected(CollectionViewDelegate& delegate, const IndexPath& path) override;

    void applyUpdate(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted);
    void prepareLayout();

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::vector<int> counts_;
};

} // namespace kit
