/*
 * Lays out and shows a sectioned table of rows on top of the list template, keeping every row's
 * top and height in `geometry_`. Heights come from the delegate or the table's defaults: rows with
 * a positive estimate stay inexact until `settleEstimates` asks their real height as they come
 * into view, and `placeAll` then recomputes tops, the content size and the table's header and
 * footer frames. `reloadData` rebuilds the geometry from the data source, while row changes go
 * through `applyUpdate`, which checks old against new counts and carries heights of surviving rows
 * over. Each layout pass settles estimates, shows cells, places section headers and footers
 * (pinning a plain table's header), then the index strip.
 */
#include "kit/ui/lists/TableView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Log.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/detail/ListUpdate.h"
#include "kit/ui/lists/detail/ListViewImpl.h"
#include "kit/ui/lists/detail/TableIndexStrip.h"
#include "kit/ui/lists/TableViewHeaderFooterView.h"

#include <algorithm>

namespace kit {

// Instantiates the list template for the table's cell, data source and delegate types in this
// file, which includes the template's implementation header.
template class ListView<TableViewCell, TableViewDataSource, TableViewDelegate>;

namespace {

constexpr Color plainBackground{1, 1, 1, 1};
constexpr Color groupedBackground{0.937, 0.937, 0.957, 1};

} // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    // Without an override, every row follows the table's rowHeight, 44 unless changed.
    return tableView.rowHeight();
}

double TableViewDelegate::estimatedHeightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    // The table's estimatedRowHeight is 0 by default, so rows are measured exactly from the start.
    return tableView.estimatedRowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView&, int)
{
    // automaticDimension is -1, which `headerHeight` turns into the table's own default.
    return TableView::automaticDimension;
}

double TableViewDelegate::heightForFooterInSection(TableView&, int)
{
    return TableView::automaticDimension;
}

// Set up ------------------------------------------------------------------------------------------

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ListView(frame, "table"),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 28),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 18)
{
    setBackgroundColor(style == TableViewStyle::Plain ? plainBackground : groupedBackground);
    // A table shorter than its view can still be dragged vertically and bounce.
    setAlwaysBounceVertical(true);
    setUpRecognizers();
}

TableView::~TableView() = default;

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    // Only cells showing now are restyled; every later cell gets the current style in `askCell`.
    for (auto& cell : visibleCells())
        cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
}

void TableView::setSeparatorColor(Color color)
{
    separatorColor_ = color;
    // Reapplies the current style so the new colour reaches the cells that show.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& insets)
{
    separatorInset_ = insets;
    setSeparatorStyle(separatorStyle_);
}

// Cells ---------------------------------------------------------------------------------------------

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    // Runs before the base queues the cell, so it comes back from the queue without a delete
    // button.
    cell->hideDeleteConfirmation();
    ListView::enqueue(cell);
}

std::shared_ptr<TableViewCell> TableView::askCell(TableViewDataSource& source, const IndexPath& path)
{
    auto cell = source.cellForRowAtIndexPath(*this, path);
    // A null cell from the data source is passed on unstyled.
    if (cell)
        cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
    return cell;
}

void TableView::tellWillDisplay(TableViewDelegate& delegate, TableViewCell& cell, const IndexPath& path)
{
    delegate.willDisplayCell(*this, cell, path);
}

// Heights and counts ----------------------------------------------------------------------------------

TableGeometry::Row TableView::measureRow(const IndexPath& path)
{
    auto d = delegateOrDefault();
    const double estimate = d->estimatedHeightForRowAtIndexPath(*this, path);
    // A positive estimate marks the row inexact: e.g. estimate 60 gives {60, false} and the real
    // height is asked when it shows. With no estimate the height is asked now, and a negative
    // answer becomes 0.
    if (estimate > 0)
        return {estimate, false};
    return {std::max(0.0, d->heightForRowAtIndexPath(*this, path)), true};
}

double TableView::headerHeight(int section, bool footer)
{
    auto d = delegateOrDefault();
    const double asked =
        footer ? d->heightForFooterInSection(*this, section) : d->heightForHeaderInSection(*this, section);
    // Any answer of 0 or more is used as is, so 0 hides the header or footer; only a negative
    // answer such as automaticDimension falls through.
    if (asked >= 0)
        return asked;
    const double standard = footer ? sectionFooterHeight_ : sectionHeaderHeight_;
    if (style_ == TableViewStyle::Grouped)
        return standard;
    auto source = dataSource();
    const std::string title = !source ? std::string()
        : footer                      ? source->titleForFooterInSection(*this, section)
                                      : source->titleForHeaderInSection(*this, section);
    // Only the data source's title counts here: in a plain table at automatic height, an untitled
    // section gets 0 (e.g. 22 with a title), so a delegate view shows only with an explicit
    // height.
    return title.empty() ? 0 : standard;
}

void TableView::measureSection(int section, TableGeometry::Section& into)
{
    auto source = dataSource();
    // A missing data source or a negative row count gives an empty section.
    const int rows = source ? std::max(0, source->numberOfRowsInSection(*this, section)) : 0;
    into.headerHeight = headerHeight(section, false);
    into.footerHeight = headerHeight(section, true);
    // `into` may hold the section's previous rows, so they are cleared before measuring again.
    into.rows.clear();
    for (int row = 0; row < rows; ++row)
        into.rows.push_back(measureRow({section, row}));
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // Counts come from the geometry, i.e. as last measured, not from the data source;
    // `applyUpdate` relies on this for the old counts.
    return int(geometry_.sections[std::size_t(section)].rows.size());
}

void TableView::placeAll()
{
    // Tops must be recomputed before the content height is read from them.
    geometry_.place();
    setContentSize({bounds().width(), geometry_.contentHeight()});
    placeTableHeaderAndFooter();
}

void TableView::placeTableHeaderAndFooter()
{
    if (tableHeaderView_)
        tableHeaderView_->setFrame({0, 0, bounds().width(), geometry_.tableHeaderHeight});
    if (tableFooterView_)
        tableFooterView_->setFrame({0, geometry_.tableFooterTop(), bounds().width(), geometry_.tableFooterHeight});
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    setEndView(tableHeaderView_, geometry_.tableHeaderHeight, std::move(view));
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    setEndView(tableFooterView_, geometry_.tableFooterHeight, std::move(view));
}

void TableView::setEndView(std::shared_ptr<View>& slot, double& height, std::shared_ptr<View> view)
{
    // Setting the same view again keeps it in its superview.
    if (slot && slot != view)
        slot->removeFromSuperview();
    slot = std::move(view);
    // The height is read once here from the view's frame; `placeAll` then stretches it to the
    // table's width.
    height = slot ? slot->frame().height() : 0;
    if (slot && slot->superview() != this)
        addSubview(slot);
    placeAll();
    layoutOnce();
}

// Data -------------------------------------------------------------------------------------------------

void TableView::reloadData()
{
    hideDeleteConfirmation();
    dropAll();
    // Footer views are hidden here; the base's `dropAll` runs first.
    footers_.hideAll();
    auto source = dataSource();
    // A negative section count from the data source is treated as none.
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    geometry_.sections.assign(std::size_t(sections), {});
    for (int s = 0; s < sections; ++s)
        measureSection(s, geometry_.sections[std::size_t(s)]);
    placeAll();
    reloadIndexStrip();
    layoutOnce();
}

// What changes in one section: rows deleted (old numbering) and inserted (new numbering).
struct TableView::Update {
    std::vector<IndexPath> deleted;
    std::vector<IndexPath> inserted;
};

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    // Each path is both deleted and inserted, so its height is asked again as a new row.
    applyUpdate({paths, paths});
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    applyUpdate({{}, paths});
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
    applyUpdate({paths, {}});
}

void TableView::applyUpdate(const Update& update)
{
    auto source = dataSource();
    std::vector<int> oldCounts, newCounts;
    // Old counts are the geometry's, new counts the data source's, which must already hold the
    // change.
    for (int s = 0; s < numberOfSections(); ++s)
        oldCounts.push_back(numberOfRowsInSection(s));
    const int sections = source ? source->numberOfSections(*this) : 0;
    for (int s = 0; s < sections; ++s)
        newCounts.push_back(source->numberOfRowsInSection(*this, s));
    const ListUpdate change = ListUpdate::between(oldCounts, newCounts, update.deleted, update.inserted);
    // A change that does not account for the difference in counts is not applied piecemeal; the
    // whole table is reloaded.
    if (!change.error.empty()) {
        log::error("table: " + change.error + "; the table is reloaded instead");
        return reloadData();
    }

    hideDeleteConfirmation();
    moveAll(change);
    for (int s = 0; s < sections; ++s) {
        auto& rows = geometry_.sections[std::size_t(s)].rows;
        std::vector<TableGeometry::Row> next(static_cast<std::size_t>(newCounts[std::size_t(s)]));
        const auto& moved = change.moved[std::size_t(s)];
        // `moved[old]` is the old row's new index, negative when it is gone: e.g. {0, -1, 1} for
        // three rows keeps rows 0 and 2 as rows 0 and 1 and drops row 1's height.
        for (std::size_t old = 0; old < moved.size(); ++old)
            if (moved[old] >= 0)
                next[std::size_t(moved[old])] = rows[old];
        for (int row : change.inserted[std::size_t(s)])
            next[std::size_t(row)] = measureRow({s, row});
        rows = std::move(next);
    }
    placeAll();
    layoutOnce();
}

// Where things are -----------------------------------------------------------------------------------

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    // A path outside the geometry gives an empty rectangle.
    if (!geometry_.contains(indexPath))
        return {};
    // The top may still rest on estimates above the row and can move once those rows show.
    return {0, geometry_.rowTop(indexPath), bounds().width(), geometry_.rowHeight(indexPath)};
}

Rect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    return {0, geometry_.headerTop(section), bounds().width(), geometry_.sections[std::size_t(section)].headerHeight};
}

Rect TableView::rectForFooterInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    return {0, geometry_.footerTop(section), bounds().width(), geometry_.sections[std::size_t(section)].footerHeight};
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    // Points left or right of the table's width hit no row, whatever their height.
    if (point.x < 0 || point.x >= bounds().width())
        return std::nullopt;
    return geometry_.rowAt(point.y);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    if (!geometry_.contains(indexPath))
        return;
    const EdgeInsets inset = contentInset();
    const double height = bounds().height();
    // A plain table's section header stays at the top over its rows: a row at the top goes below it.
    const double pinned =
        style_ == TableViewStyle::Plain ? geometry_.sections[std::size_t(indexPath.section)].headerHeight : 0;
    auto offsetFor = [&] {
        const Rect row = rectForRowAtIndexPath(indexPath);
        const double current = contentOffset().y;
        TableViewScrollPosition at = position;
        if (at == TableViewScrollPosition::None) {
            // With no position given, the table moves only if the row is cut off: above the
            // visible top (below the pinned header) it goes to Top, below the bottom inset to
            // Bottom, otherwise the offset stays.
            if (row.minY() < current + inset.top + pinned)
                at = TableViewScrollPosition::Top;
            else if (row.maxY() > current + height - inset.bottom)
                at = TableViewScrollPosition::Bottom;
            else
                return current;
        }
        double y = current;
        switch (at) {
        case TableViewScrollPosition::Top:
            // E.g. a row at 440 under a 22-point pinned header and no inset gives 418.
            y = row.minY() - inset.top - pinned;
            break;
        case TableViewScrollPosition::Middle:
            // Centres the row in the room between the insets: a row centred at 462 in a 600-high
            // view with no insets gives 162.
            y = row.midY() - inset.top - (height - inset.top - inset.bottom) / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - height + inset.bottom;
            break;
        case TableViewScrollPosition::None:
            break;
        }
        // Clamped so the table never rests beyond its scrollable range.
        return std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    };
    // Rows estimated so far take their heights where the table will show, which may move the row.
    double y = offsetFor();
    // Settling may change heights above and at the row, moving it, so the offset is worked out
    // again; at most 8 passes, ending early once nothing in the target range is estimated.
    for (int pass = 0; pass < 8 && settleEstimates(y, y + height); ++pass)
        y = offsetFor();
    // Only the vertical offset changes; the horizontal one is kept.
    setContentOffset({contentOffset().x, y}, animated);
}

// Showing rows --------------------------------------------------------------------------------------

bool TableView::settleEstimates(double minY, double maxY)
{
    bool changed = false;
    for (;;) {
        bool settled = false;
        // Replacing estimates shifts tops and can bring more rows into the range, so rounds repeat
        // until one finds no inexact row. Each round makes at least one row exact, so it ends.
        for (const IndexPath& path : geometry_.rowsBetween(minY, maxY)) {
            auto& row = geometry_.sections[std::size_t(path.section)].rows[std::size_t(path.row)];
            if (row.exact)
                continue;
            row = {std::max(0.0, delegateOrDefault()->heightForRowAtIndexPath(*this, path)), true};
            settled = true;
        }
        if (!settled)
            break;
        changed = true;
        // Tops must be current before the next round asks which rows are in range.
        placeAll();
    }
    return changed;
}

void TableView::layoutVisibleContent()
{
    const double minY = bounds().minY(), maxY = bounds().maxY();
    // Exact heights come before cells are placed, so cells are never shown at estimated heights.
    settleEstimates(minY, maxY);
    showCells(geometry_.rowsBetween(minY, maxY));
    layoutSectionViews(minY, maxY);
    if (indexStrip_) {
        const EdgeInsets inset = contentInset();
        // The strip follows the visible area: right edge, between the insets, never below zero
        // height.
        indexStrip_->setFrame({bounds().maxX() - TableIndexStrip::width, minY + inset.top, TableIndexStrip::width,
            std::max(0.0, bounds().height() - inset.top - inset.bottom)});
    }
}

std::shared_ptr<View> TableView::makeSectionView(int section, bool footer)
{
    auto d = delegateOrDefault();
    // A view from the delegate wins; otherwise a title from the data source gets a standard
    // header-footer view, and neither gives none.
    auto view = footer ? d->viewForFooterInSection(*this, section) : d->viewForHeaderInSection(*this, section);
    if (view)
        return view;
    auto source = dataSource();
    if (!source)
        return nullptr;
    std::string title =
        footer ? source->titleForFooterInSection(*this, section) : source->titleForHeaderInSection(*this, section);
    if (title.empty())
        return nullptr;
    auto titled = std::make_shared<TableViewHeaderFooterView>();
    titled->textLabel()->setText(std::move(title));
    return titled;
}

void TableView::layoutSectionViews(double minY, double maxY)
{
    const double pinnedTop = minY + contentInset().top;
    for (const bool footer : {false, true}) {
        auto& views = footer ? footers_ : headers_;
        for (int s = 0; s < numberOfSections(); ++s) {
            const auto& section = geometry_.sections[std::size_t(s)];
            const double height = footer ? section.footerHeight : section.headerHeight;
            double top = footer ? geometry_.footerTop(s) : section.top;
            // A plain table keeps the header of the section at the top in place over its rows.
            if (!footer && style_ == TableViewStyle::Plain && pinnedTop > top)
                top = std::min(pinnedTop, section.bottom - height);
            // Shown only when it has height and overlaps the visible range; others are hidden.
            if (height > 0 && top < maxY && top + height > minY)
                views.show(*this, s, {0, top, bounds().width(), height}, [&] { return makeSectionView(s, footer); });
            else
                views.hide(s);
        }
    }
    if (indexStrip_)
        bringSubviewToFront(*indexStrip_);
}

void TableView::reloadIndexStrip()
{
    auto source = dataSource();
    auto titles = source ? source->sectionIndexTitles(*this) : std::vector<std::string>();
    // Rows, shown or waiting for reuse, keep clear of the strip: they lay out again when it comes or goes.
    if (titles.empty() == bool(indexStrip_))
        for (auto& view : subviews())
            view->setNeedsLayout();
    if (titles.empty()) {
        if (indexStrip_)
            indexStrip_->removeFromSuperview();
        indexStrip_.reset();
        return;
    }
    if (!indexStrip_) {
        // The strip reports the touched title's index to `indexTitleTouched`.
        indexStrip_ = std::make_shared<TableIndexStrip>(weakCallback(this, &TableView::indexTitleTouched));
        addSubview(indexStrip_);
    }
    indexStrip_->setTitles(std::move(titles));
}

View* TableView::sectionIndexView() const
{
    return indexStrip_.get();
}

void TableView::indexTitleTouched(int index)
{
    auto source = dataSource();
    if (!source || !indexStrip_)
        return;
    // The data source maps the title to a section; by default the index itself.
    const int section = source->sectionForSectionIndexTitle(*this, indexStrip_->titles()[std::size_t(index)], index);
    // A section the table does not have is ignored.
    if (section < 0 || section >= numberOfSections())
        return;
    const double y = std::clamp(
        geometry_.headerTop(section) - contentInset().top, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, false);
}

void TableView::sizeDidChange(Size oldSize)
{
    ScrollView::sizeDidChange(oldSize);
    // Row frames, content width and the table's header and footer follow the width; a change in
    // height only needs a new layout.
    if (oldSize.width != bounds().width())
        placeAll();
    setNeedsLayout();
}

void TableView::didScroll()
{
    // Only a finger's scroll closes an open delete button; scrolls from code keep it.
    if (isDragging())
        hideDeleteConfirmation();
    ListView::didScroll();
}

// Selection ------------------------------------------------------------------------------------------

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position)
{
    // Ignored when selection is off or the row is not in the table.
    if (!allowsSelection() || !geometry_.contains(indexPath))
        return;
    select(indexPath, animated);
    // With None, the table does not scroll at all, unlike `scrollToRowAtIndexPath` with None.
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    deselect(indexPath, animated);
}

void TableView::tellSelected(TableViewDelegate& delegate, const IndexPath& path)
{
    delegate.didSelectRowAtIndexPath(*this, path);
}

void TableView::tellDeselected(TableViewDelegate& delegate, const IndexPath& path)
{
    delegate.didDeselectRowAtIndexPath(*this, path);
}

void TableView::hideDeleteConfirmation()
{
    if (!confirmation_)
        return;
    // The stored row is cleared first, even when its cell does not show and so nothing needs
    // hiding.
    if (auto cell = cellForRowAtIndexPath(*std::exchange(confirmation_, std::nullopt)))
        cell->hideDeleteConfirmation();
}

} // namespace kit
