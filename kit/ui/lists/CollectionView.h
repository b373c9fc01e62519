#pragma once
// A scrolling grid of items in sections, placed by a flow layout. The data source says what is
// there, the delegate how big it is (for the flow layout) and what happens on taps; both are
// abstract classes whose optional operations have default bodies. Only the items that show are
// alive as cells; a cell that scrolls out waits for reuse under its reuse identifier
// (ReusableView.h). Every tap on an item selects it and tells the delegate, also when it was
// selected already; another selected item is deselected first. Changes (insert, delete, reload
// items) expect the data source to hold the new items already and apply at once.
#include "kit/ui/lists/CollectionViewCell.h"
#include "kit/ui/lists/CollectionViewFlowLayout.h"
#include "kit/ui/lists/IndexPath.h"
#include "kit/ui/lists/ReusableView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/lists/detail/VisibleCells.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kit {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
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

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;

    CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    ~CollectionView() override;

    CollectionViewFlowLayout& collectionViewLayout() const { return *layout_; }

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    // The delegate's answers, or the defaults when there is none.
    CollectionViewDelegate& delegateOrDefault() const;

    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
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

    bool indexPathForItemAtPoint(Point point, IndexPath& found) const;
    bool indexPathForCell(const CollectionViewCell& cell, IndexPath& found) const;
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    // In order of the items.
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleItems() const;
    std::shared_ptr<View> headerViewForSection(int section) const;

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // By code: the delegate is not told.
    void selectItemAtIndexPath(const IndexPath& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void didScroll() override;
    void sizeDidChange(Size oldSize) override;

private:
    void applyUpdate(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted);
    void prepareLayout();
    void layoutVisibleContent();
    std::shared_ptr<CollectionViewCell> cellFor(const IndexPath& path);
    void highlight(bool on);

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    ReuseQueue reuseQueue_;
    std::vector<int> counts_;
    VisibleCells<CollectionViewCell> visible_;
    std::map<int, std::shared_ptr<View>> headers_;
    bool allowsSelection_ = true;
    bool hasSelection_ = false;
    IndexPath selected_;
    bool touching_ = false;
    IndexPath touched_;
    bool laying_ = false;
};

} // namespace kit
