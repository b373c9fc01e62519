#include "kit/ui/lists/CollectionView.h"

#include "kit/foundation/Log.h"
#include "kit/ui/lists/detail/ListUpdate.h"
#include "kit/ui/Touch.h"

#include <set>

namespace kit {
namespace {

CollectionViewDelegate& fallbackDelegate()
{
    static CollectionViewDelegate delegate;
    return delegate;
}

} // namespace

CollectionView::CollectionView(const Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>())
{
}

CollectionView::~CollectionView() = default;

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    delegate_ = std::move(delegate);
}

CollectionViewDelegate& CollectionView::delegateOrDefault() const
{
    if (auto d = delegate_.lock())
        return *d;
    return fallbackDelegate();
}

void CollectionView::registerClass(CellFactory factory, const std::string& reuseIdentifier)
{
    reuseQueue_.registerFactory(reuseIdentifier, [factory = std::move(factory)] { return factory(); });
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& reuseIdentifier, const IndexPath& indexPath)
{
    auto cell = std::static_pointer_cast<CollectionViewCell>(reuseQueue_.dequeue(reuseIdentifier));
    if (!cell) {
        log::error("collection: no cell class registered for the reuse identifier \"" + reuseIdentifier + "\"");
        return nullptr;
    }
    const Rect frame = layout_->frameForItem(indexPath);
    if (!frame.isEmpty())
        cell->setBounds({cell->bounds().origin, frame.size});
    return cell;
}

// Data ----------------------------------------------------------------------------------------------

int CollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < numberOfSections() ? counts_[std::size_t(section)] : 0;
}

void CollectionView::prepareLayout()
{
    layout_->prepare(*this);
    setContentSize(layout_->contentSize());
}

void CollectionView::reloadData()
{
    hasSelection_ = false;
    touching_ = false;
    for (auto& [path, cell] : visible_)
        reuseQueue_.enqueue(cell);
    visible_.clear();
    for (auto& [section, view] : headers_)
        if (view)
            view->removeFromSuperview();
    headers_.clear();
    counts_.clear();
    if (auto source = dataSource()) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s)
            counts_.push_back(std::max(0, source->numberOfItemsInSection(*this, s)));
    }
    prepareLayout();
    layoutVisibleContent();
}

void CollectionView::insertItemsAtIndexPaths(const std::vector<IndexPath>& paths) { applyUpdate({}, paths); }

void CollectionView::deleteItemsAtIndexPaths(const std::vector<IndexPath>& paths) { applyUpdate(paths, {}); }

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& paths) { applyUpdate(paths, paths); }

void CollectionView::applyUpdate(const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted)
{
    auto source = dataSource();
    std::vector<int> counts;
    const int sections = source ? source->numberOfSections(*this) : 0;
    for (int s = 0; s < sections; ++s)
        counts.push_back(source->numberOfItemsInSection(*this, s));
    const ListUpdate change = ListUpdate::between(counts_, counts, deleted, inserted);
    if (!change.error.empty()) {
        log::error("collection: " + change.error + "; the collection is reloaded instead");
        return reloadData();
    }
    touching_ = false;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> kept;
    for (auto& [path, cell] : visible_) {
        const IndexPath to = change.remap(path);
        if (to.row < 0)
            reuseQueue_.enqueue(cell);
        else
            kept.emplace(to, cell);
    }
    visible_ = std::move(kept);
    if (hasSelection_) {
        selected_ = change.remap(selected_);
        hasSelection_ = selected_.row >= 0;
    }
    counts_ = std::move(counts);
    prepareLayout();
    layoutVisibleContent();
}

// Showing items --------------------------------------------------------------------------------------

std::shared_ptr<CollectionViewCell> CollectionView::cellFor(const IndexPath& path)
{
    auto source = dataSource();
    if (!source)
        return nullptr;
    auto cell = source->cellForItemAtIndexPath(*this, path);
    if (!cell) {
        log::error("collection: the data source gave no cell for an item");
        return nullptr;
    }
    reuseQueue_.remove(*cell);
    if (cell->superview() != this)
        insertSubview(cell, 0);
    cell->setHidden(false);
    cell->setSelected(hasSelection_ && selected_ == path);
    cell->setFrame(layout_->frameForItem(path));
    delegateOrDefault().willDisplayCell(*this, *cell, path);
    return cell;
}

void CollectionView::layoutVisibleContent()
{
    if (laying_)
        return;
    laying_ = true;
    const Rect shown = bounds();
    const auto items = layout_->itemsInRect(shown);
    const std::set<IndexPath> showing(items.begin(), items.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (showing.count(it->first)) {
            ++it;
            continue;
        }
        reuseQueue_.enqueue(it->second);
        it = visible_.erase(it);
    }
    for (const IndexPath& path : items) {
        if (auto it = visible_.find(path); it != visible_.end())
            it->second->setFrame(layout_->frameForItem(path));
        else if (auto cell = cellFor(path))
            visible_.emplace(path, std::move(cell));
    }
    const auto sections = layout_->headersInRect(shown);
    const std::set<int> headed(sections.begin(), sections.end());
    for (auto it = headers_.begin(); it != headers_.end();) {
        if (headed.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second)
            it->second->removeFromSuperview();
        it = headers_.erase(it);
    }
    for (int section : sections) {
        auto it = headers_.find(section);
        if (it == headers_.end()) {
            auto source = dataSource();
            it = headers_.emplace(section, source ? source->viewForHeaderInSection(*this, section) : nullptr).first;
            if (it->second)
                addSubview(it->second);
        }
        if (it->second)
            it->second->setFrame(layout_->frameForHeader(section));
    }
    laying_ = false;
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layoutVisibleContent();
}

void CollectionView::sizeDidChange(Size oldSize)
{
    ScrollView::sizeDidChange(oldSize);
    prepareLayout();
    setNeedsLayout();
}

void CollectionView::didScroll()
{
    layoutVisibleContent();
    ScrollView::didScroll();
}

// Where things are -------------------------------------------------------------------------------------

bool CollectionView::indexPathForItemAtPoint(Point point, IndexPath& found) const
{
    for (const IndexPath& path : layout_->itemsInRect({point.x, point.y, 1e-6, 1e-6})) {
        found = path;
        return true;
    }
    return false;
}

bool CollectionView::indexPathForCell(const CollectionViewCell& cell, IndexPath& found) const
{
    return indexPathOfShownCell(visible_, cell, found);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const
{
    return shownCellAt(visible_, indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const
{
    return shownCells(visible_);
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() const
{
    return shownIndexPaths(visible_);
}

std::shared_ptr<View> CollectionView::headerViewForSection(int section) const
{
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

// Selection --------------------------------------------------------------------------------------------

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    return hasSelection_ ? std::vector<IndexPath>{selected_} : std::vector<IndexPath>{};
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (!allowsSelection_ || layout_->frameForItem(indexPath).isEmpty())
        return;
    if (hasSelection_ && selected_ != indexPath)
        deselectItemAtIndexPath(selected_, animated);
    hasSelection_ = true;
    selected_ = indexPath;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool)
{
    if (!hasSelection_ || selected_ != indexPath)
        return;
    hasSelection_ = false;
    if (auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(false);
}

void CollectionView::highlight(bool on)
{
    if (auto cell = cellForItemAtIndexPath(touched_))
        cell->setHighlighted(on);
}

void CollectionView::touchesBegan(const Touches& touches)
{
    touching_ = allowsSelection_ && !touches.empty()
        && indexPathForItemAtPoint(touches.front()->location(this), touched_);
    if (touching_)
        highlight(true);
}

void CollectionView::touchesMoved(const Touches& touches)
{
    IndexPath under;
    if (!touching_ || touches.empty()
        || (indexPathForItemAtPoint(touches.front()->location(this), under) && under == touched_))
        return;
    touching_ = false;
    highlight(false);
}

void CollectionView::touchesEnded(const Touches&)
{
    if (!touching_)
        return;
    touching_ = false;
    highlight(false);
    auto keep = shared_from_this(); // the delegate may let the collection go
    auto delegate = delegate_.lock();
    CollectionViewDelegate& d = delegateOrDefault();
    if (hasSelection_ && selected_ != touched_) {
        const IndexPath old = selected_;
        deselectItemAtIndexPath(old, false);
        d.didDeselectItemAtIndexPath(*this, old);
    }
    const IndexPath path = touched_;
    selectItemAtIndexPath(path, false);
    d.didSelectItemAtIndexPath(*this, path);
}

void CollectionView::touchesCancelled(const Touches&)
{
    if (touching_)
        highlight(false);
    touching_ = false;
}

} // namespace kit
