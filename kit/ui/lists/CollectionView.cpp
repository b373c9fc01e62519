/*
 * Keeps the per-section item counts taken from the data source and hands placement to the flow
 * layout. The ListView base it instantiates manages cells, reuse and selection through the
 * overridden hooks. reloadData and applyUpdate both refresh counts_, then prepareLayout, which
 * reads those counts and the bounds, then layoutOnce. layoutVisibleContent shows the cells and
 * headers whose layout frames meet the bounds. The ask and tell methods forward the base's calls
 * to the data source or delegate.
 */
#include "kit/ui/lists/CollectionView.h"

#include "kit/foundation/Log.h"
#include "kit/ui/lists/detail/ListUpdate.h"
#include "kit/ui/lists/detail/ListViewImpl.h"

#include <set>

namespace kit {

// Explicit instantiation, so the template's out-of-line members from ListViewImpl.h are compiled
// here.
template class ListView<CollectionViewCell, CollectionViewDataSource, CollectionViewDelegate>;

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ListView(frame, "collection"), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
}

CollectionView::~CollectionView() = default;

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& reuseIdentifier, const IndexPath& indexPath)
{
    return dequeue(reuseIdentifier, indexPath);
}

// Data ----------------------------------------------------------------------------------------------

int CollectionView::numberOfItemsInSection(int section) const
{
    // Out-of-range sections read as empty instead of indexing past counts_.
    return section >= 0 && section < numberOfSections() ? counts_[std::size_t(section)] : 0;
}

void CollectionView::prepareLayout()
{
    layout_->prepare(*this);
    setContentSize(layout_->contentSize());
}

void CollectionView::reloadData()
{
    dropAll();
    counts_.clear();
    if (auto source = dataSource()) {
        // Negative answers from the data source are clamped to zero.
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, source->numberOfItemsInSection(*this, s)));
    }
    // Must follow the refill of counts_, since prepare reads numberOfSections and
    // numberOfItemsInSection.
    prepareLayout();
    layoutOnce();
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths)
{
    applyUpdate({}, paths);
}

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths)
{
    applyUpdate(paths, {});
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths)
{
    // The same paths count as both deleted and inserted, so the section counts do not change.
    applyUpdate(paths, paths);
}

void CollectionView::applyUpdate(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted)
{
    auto source = dataSource();
    std::vector<int> counts;
    const int sections = source ? source->numberOfSections(*this) : 0;
    for (int s = 0; s < sections; ++s)
        counts.push_back(source->numberOfItemsInSection(*this, s));
    // Reconciles the old counts with the new ones and the given paths; a reported error falls back
    // to a full reload below.
    const ListUpdate change = ListUpdate::between(counts_, counts, deleted, inserted);
    if (!change.error.empty()) {
        log::error("collection: " + change.error + "; the collection is reloaded instead");
        return reloadData();
    }
    moveAll(change);
    // counts_ is replaced only after the update has been accepted and the cells moved.
    counts_ = std::move(counts);
    prepareLayout();
    layoutOnce();
}

// Showing items --------------------------------------------------------------------------------------

std::shared_ptr<CollectionViewCell> CollectionView::askCell(CollectionViewDataSource& source, const IndexPath& path)
{
    return source.cellForItemAtIndexPath(*this, path);
}

void CollectionView::tellWillDisplay(CollectionViewDelegate& delegate, CollectionViewCell& cell, const IndexPath& path)
{
    delegate.willDisplayCell(*this, cell, path);
}

void CollectionView::layoutVisibleContent()
{
    const Rect shown = bounds();
    showCells(layout_->itemsInRect(shown));
    const auto sections = layout_->headersInRect(shown);
    const std::set<int> headed(sections.begin(), sections.end());
    auto source = dataSource();
    for (int s = 0; s < numberOfSections(); ++s) {
        // Sections with no header in view, or an empty one, have their header hidden; the others
        // get a header at its layout frame, with the closure asking the data source for a view.
        if (!headed.count(s)) {
            headers_.hide(s);
            continue;
        }
        headers_.show(*this, s, layout_->frameForHeader(s),
            [&] { return source ? source->viewForHeaderInSection(*this, s) : nullptr; });
    }
}

void CollectionView::sizeDidChange(Size oldSize)
{
    ScrollView::sizeDidChange(oldSize);
    // A new size changes the cross length that lines fill, so every frame is placed again before
    // the next layout pass.
    prepareLayout();
    setNeedsLayout();
}

// Where things are -------------------------------------------------------------------------------------

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) const
{
    // A tiny rectangle at the point serves as the hit test; the first match in section-then-item
    // order is returned.
    for (const IndexPath& path : layout_->itemsInRect({point.x, point.y, 1e-6, 1e-6}))
        return path;
    return std::nullopt;
}

// Selection --------------------------------------------------------------------------------------------

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    // The selection holds at most one path, so the result has zero or one element.
    if (auto selected = selection())
        return {*selected};
    return {};
}

void CollectionView::tellSelected(CollectionViewDelegate& delegate, const IndexPath& path)
{
    delegate.didSelectItemAtIndexPath(*this, path);
}

void CollectionView::tellDeselected(CollectionViewDelegate& delegate, const IndexPath& path)
{
    delegate.didDeselectItemAtIndexPath(*this, path);
}

} // namespace kit
