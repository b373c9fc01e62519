/*
 * Holds the list machinery that tables and collections share: a map of visible paths to cells, a
 * reuse queue, and at most one selected and one touched path. Layout and scrolling both reach
 * layoutVisibleContent through layoutOnce. showCells recycles cells that left the given paths and
 * asks the data source, via cellFor, for missing ones. Batch changes either drop every cell or
 * re-key them through a ListUpdate. Touches highlight the row under the first finger and select it
 * on release, unless the finger left the row.
 */
#pragma once
// The members of ListView (internal to kit/ui): included by the lists that instantiate it.
#include "kit/ui/lists/ListView.h"

#include "kit/foundation/Log.h"
#include "kit/ui/lists/detail/ListUpdate.h"
#include "kit/ui/Touch.h"

#include <set>
#include <utility>

namespace kit {

// kind_ names the list in the messages it logs.
template <class Cell, class DataSource, class Delegate>
ListView<Cell, DataSource, Delegate>::ListView(const Rect& frame, const char* kind) : ScrollView(frame), kind_(kind)
{
}

template <class Cell, class DataSource, class Delegate> ListView<Cell, DataSource, Delegate>::~ListView() = default;

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::setDelegate(std::weak_ptr<Delegate> delegate)
{
    // Scroll events go to the same object. A delegate that has already expired leaves the base
    // with an empty pointer.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    delegate_ = std::move(delegate);
}

template <class Cell, class DataSource, class Delegate>
HeldDelegate<Delegate> ListView<Cell, DataSource, Delegate>::delegateOrDefault() const
{
    // A single default-constructed Delegate is shared by every list of this instantiation. It
    // stands in when no delegate is set or it has expired, so callers always have an object to
    // ask.
    static Delegate fallback;
    return {delegate_.lock(), fallback};
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::setAllowsSelection(bool allows)
{
    allowsSelection_ = allows;
    // Turning selection off clears the current selection without animation and without telling the
    // delegate.
    if (!allows && selected_)
        deselect(*selected_, false);
}

// Cells ----------------------------------------------------------------------------------------------

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::registerClass(CellFactory factory, const std::string& reuseIdentifier)
{
    reuseQueue_.registerFactory(reuseIdentifier, [factory = std::move(factory)] { return factory(); });
}

template <class Cell, class DataSource, class Delegate>
std::shared_ptr<Cell> ListView<Cell, DataSource, Delegate>::dequeue(const std::string& reuseIdentifier)
{
    // A null result from the queue stays null here; a non-null one is assumed to be a Cell.
    return std::static_pointer_cast<Cell>(reuseQueue_.dequeue(reuseIdentifier));
}

template <class Cell, class DataSource, class Delegate>
std::shared_ptr<Cell> ListView<Cell, DataSource, Delegate>::dequeue(
    const std::string& reuseIdentifier, const IndexPath& path)
{
    auto cell = dequeue(reuseIdentifier);
    if (!cell) {
        log::error(
            std::string(kind_) + ": no cell class registered for the reuse identifier \"" + reuseIdentifier + "\"");
        return nullptr;
    }
    const Rect frame = frameOf(path);
    // The cell takes the row's size before the data source fills it and keeps its origin. An empty
    // frame leaves the size as it is.
    if (!frame.isEmpty())
        cell->setBounds({cell->bounds().origin, frame.size});
    return cell;
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::enqueue(const std::shared_ptr<Cell>& cell)
{
    reuseQueue_.enqueue(cell);
}

template <class Cell, class DataSource, class Delegate>
std::shared_ptr<Cell> ListView<Cell, DataSource, Delegate>::cellFor(const IndexPath& path)
{
    auto source = dataSource();
    if (!source)
        return nullptr;
    auto cell = askCell(*source, path);
    if (!cell) {
        log::error(std::string(kind_) + ": the data source gave no cell for a path");
        return nullptr;
    }
    // A returned cell leaves the reuse queue, so it cannot be handed out again while shown.
    reuseQueue_.remove(*cell);
    if (cell->superview() != this)
        insertSubview(cell, 0);
    cell->setHidden(false);
    // A reused cell may carry another row's state, so selection is set from selected_ every time.
    cell->setSelected(selected_ == path);
    cell->setFrame(frameOf(path));
    tellWillDisplay(*delegateOrDefault(), *cell, path);
    return cell;
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::showCells(const std::vector<IndexPath>& paths)
{
    // Cells leave before new ones are asked for, so the second pass can dequeue the ones just
    // recycled.
    const std::set<IndexPath> showing(paths.begin(), paths.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (showing.count(it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = visible_.erase(it);
    }
    for (const IndexPath& path : paths) {
        if (auto it = visible_.find(path); it != visible_.end())
            it->second->setFrame(frameOf(path));
        else if (auto cell = cellFor(path))
            visible_.emplace(path, std::move(cell));
    }
}

template <class Cell, class DataSource, class Delegate> void ListView<Cell, DataSource, Delegate>::dropAll()
{
    // Dropping everything also forgets the selection and the touched row.
    selected_.reset();
    touched_.reset();
    for (auto& [path, cell] : visible_)
        enqueue(cell);
    visible_.clear();
    headers_.hideAll();
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::moveAll(const ListUpdate& change)
{
    touched_.reset();
    // Surviving cells are re-keyed to their new paths, and deleted ones go back to the queue. For
    // example, with {1} deleted, the cell at row 2 moves to row 1.
    std::map<IndexPath, std::shared_ptr<Cell>> kept;
    for (auto& [path, cell] : visible_) {
        const IndexPath to = change.remap(path);
        if (to.row < 0)
            enqueue(cell);
        else
            kept.emplace(to, cell);
    }
    visible_ = std::move(kept);
    if (selected_) {
        const IndexPath to = change.remap(*selected_);
        selected_ = to.row < 0 ? std::nullopt : std::optional(to);
    }
}

template <class Cell, class DataSource, class Delegate> void ListView<Cell, DataSource, Delegate>::layoutOnce()
{
    // Re-entry is ignored: placing cells sets frames and adds subviews, which may start layout or
    // scrolling again.
    if (laying_)
        return;
    laying_ = true;
    layoutVisibleContent();
    laying_ = false;
}

template <class Cell, class DataSource, class Delegate> void ListView<Cell, DataSource, Delegate>::layoutSubviews()
{
    // The scroll view lays out first, so the visible content is worked out from its updated
    // geometry.
    ScrollView::layoutSubviews();
    layoutOnce();
}

template <class Cell, class DataSource, class Delegate> void ListView<Cell, DataSource, Delegate>::didScroll()
{
    layoutOnce();
    ScrollView::didScroll();
}

// Where things are ---------------------------------------------------------------------------------

template <class Cell, class DataSource, class Delegate>
std::optional<IndexPath> ListView<Cell, DataSource, Delegate>::indexPathForCell(const Cell& cell) const
{
    // A linear scan over the visible cells; a cell that is not shown gives no path.
    for (const auto& [path, shown] : visible_)
        if (shown.get() == &cell)
            return path;
    return std::nullopt;
}

template <class Cell, class DataSource, class Delegate>
std::shared_ptr<Cell> ListView<Cell, DataSource, Delegate>::shownCell(const IndexPath& path) const
{
    auto it = visible_.find(path);
    return it == visible_.end() ? nullptr : it->second;
}

template <class Cell, class DataSource, class Delegate>
std::vector<std::shared_ptr<Cell>> ListView<Cell, DataSource, Delegate>::visibleCells() const
{
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& [path, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

template <class Cell, class DataSource, class Delegate>
std::vector<IndexPath> ListView<Cell, DataSource, Delegate>::shownPaths() const
{
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_)
        paths.push_back(path);
    return paths;
}

// Selection ------------------------------------------------------------------------------------------

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::select(const IndexPath& path, bool animated)
{
    // Quietly ignored when selection is off or the path is not in the list; the delegate is never
    // told from here.
    if (!allowsSelection_ || !contains(path))
        return;
    if (selected_ && *selected_ != path)
        deselect(*selected_, animated);
    selected_ = path;
    if (auto cell = shownCell(path))
        cell->setSelected(true, animated);
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::deselect(const IndexPath& path, bool animated)
{
    // Only the currently selected path can be deselected.
    if (selected_ != path)
        return;
    selected_.reset();
    if (auto cell = shownCell(path))
        cell->setSelected(false, animated);
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::selectByTouch(const IndexPath& path)
{
    // The delegate calls below may release the list, so a strong reference keeps it alive until
    // this returns.
    auto keep = shared_from_this(); // the delegate may let the list go
    if (!contains(path))
        return;
    auto delegate = delegateOrDefault();
    // The delegate hears of the old row's deselection before the new selection. Tapping the
    // selected row again selects it again and reports it again.
    if (selected_ && *selected_ != path) {
        const IndexPath old = *selected_;
        deselect(old, false);
        tellDeselected(*delegate, old);
    }
    select(path, false);
    tellSelected(*delegate, path);
}

// Touches ----------------------------------------------------------------------------------------------

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::highlight(const IndexPath& path, bool on)
{
    if (auto cell = shownCell(path))
        cell->setHighlighted(on);
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::touchesBegan(const Touches& touches)
{
    touched_.reset();
    if (!allowsSelection_ || touches.empty())
        return;
    // Only the first touch picks the row.
    touched_ = pathAt(touches.front()->location(this));
    if (touched_)
        highlight(*touched_, true);
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::touchesMoved(const Touches& touches)
{
    // Moving off the row cancels the tap for good, and coming back does not restore it.
    if (!touched_ || touches.empty() || pathAt(touches.front()->location(this)) == touched_)
        return;
    highlight(*touched_, false);
    touched_.reset();
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::touchesEnded(const Touches&)
{
    if (!touched_)
        return;
    // touched_ is cleared before the delegate runs, so touch handling it sets off sees no pending
    // row.
    const IndexPath path = *std::exchange(touched_, std::nullopt);
    highlight(path, false);
    selectByTouch(path);
}

template <class Cell, class DataSource, class Delegate>
void ListView<Cell, DataSource, Delegate>::touchesCancelled(const Touches&)
{
    // A cancelled touch only removes the highlight and selects nothing.
    if (touched_)
        highlight(*touched_, false);
    touched_.reset();
}

} // namespace kit
