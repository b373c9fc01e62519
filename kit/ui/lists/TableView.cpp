#include "kit/ui/lists/TableView.h"

#include "kit/foundation/Log.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/detail/ListUpdate.h"
#include "kit/ui/lists/detail/TableIndexStrip.h"
#include "kit/ui/lists/TableViewHeaderFooterView.h"

#include <algorithm>
#include <set>

namespace kit {
namespace {

constexpr Color plainBackground{1, 1, 1, 1};
constexpr Color groupedBackground{0.937, 0.937, 0.957, 1};

TableViewDelegate& fallbackDelegate()
{
    static TableViewDelegate delegate;
    return delegate;
}

} // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& tableView, const IndexPath&) { return tableView.rowHeight(); }

double TableViewDelegate::estimatedHeightForRowAtIndexPath(TableView& tableView, const IndexPath&)
{
    return tableView.estimatedRowHeight();
}

double TableViewDelegate::heightForHeaderInSection(TableView&, int) { return TableView::automaticDimension; }

double TableViewDelegate::heightForFooterInSection(TableView&, int) { return TableView::automaticDimension; }

// Set up ------------------------------------------------------------------------------------------

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style), sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 28),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 18)
{
    setBackgroundColor(style == TableViewStyle::Plain ? plainBackground : groupedBackground);
    setAlwaysBounceVertical(true);
    setUpRecognizers();
}

TableView::~TableView() = default;

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate)
{
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    delegate_ = std::move(delegate);
}

TableViewDelegate& TableView::delegateOrDefault() const
{
    if (auto d = delegate_.lock())
        return *d; // the caller's own reference keeps it for the call
    return fallbackDelegate();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    separatorStyle_ = style;
    for (auto& [path, cell] : visible_)
        cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
}

void TableView::setSeparatorColor(Color color)
{
    separatorColor_ = color;
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& insets)
{
    separatorInset_ = insets;
    setSeparatorStyle(separatorStyle_);
}

void TableView::setAllowsSelection(bool allows)
{
    allowsSelection_ = allows;
    if (!allows && hasSelection_)
        deselectRowAtIndexPath(selected_, false);
}

// Cells ---------------------------------------------------------------------------------------------

void TableView::registerClass(CellFactory factory, const std::string& reuseIdentifier)
{
    reuseQueue_.registerFactory(reuseIdentifier, [factory = std::move(factory)] { return factory(); });
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    return std::static_pointer_cast<TableViewCell>(reuseQueue_.dequeue(reuseIdentifier));
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(
    const std::string& reuseIdentifier, const IndexPath& indexPath)
{
    auto cell = dequeueReusableCellWithIdentifier(reuseIdentifier);
    if (!cell) {
        log::error("table: no cell class registered for the reuse identifier \"" + reuseIdentifier + "\"");
        return nullptr;
    }
    const Rect rect = rectForRowAtIndexPath(indexPath);
    if (!rect.isEmpty())
        cell->setBounds({cell->bounds().origin, rect.size});
    return cell;
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell)
{
    cell->hideDeleteConfirmation();
    reuseQueue_.enqueue(cell);
}

std::shared_ptr<TableViewCell> TableView::cellFor(const IndexPath& path)
{
    auto source = dataSource();
    if (!source)
        return nullptr;
    auto cell = source->cellForRowAtIndexPath(*this, path);
    if (!cell) {
        log::error("table: the data source gave no cell for a row");
        return nullptr;
    }
    reuseQueue_.remove(*cell);
    if (cell->superview() != this)
        insertSubview(cell, 0);
    cell->setHidden(false);
    cell->setSeparator(separatorStyle_, separatorColor_, separatorInset_);
    cell->setSelected(hasSelection_ && selected_ == path);
    placeCell(*cell, path);
    delegateOrDefault().willDisplayCell(*this, *cell, path);
    return cell;
}

void TableView::placeCell(TableViewCell& cell, const IndexPath& path)
{
    cell.setFrame({0, geometry_.rowTop(path), bounds().width(), geometry_.rowHeight(path)});
}

// Heights and counts ----------------------------------------------------------------------------------

TableGeometry::Row TableView::measureRow(const IndexPath& path)
{
    TableViewDelegate& d = delegateOrDefault();
    const double estimate = d.estimatedHeightForRowAtIndexPath(*this, path);
    if (estimate > 0)
        return {estimate, false};
    return {std::max(0.0, d.heightForRowAtIndexPath(*this, path)), true};
}

double TableView::headerHeight(int section, bool footer)
{
    TableViewDelegate& d = delegateOrDefault();
    const double asked = footer ? d.heightForFooterInSection(*this, section) : d.heightForHeaderInSection(*this, section);
    if (asked >= 0)
        return asked;
    const double standard = footer ? sectionFooterHeight_ : sectionHeaderHeight_;
    if (style_ == TableViewStyle::Grouped)
        return standard;
    auto source = dataSource();
    const std::string title = !source ? std::string()
        : footer                      ? source->titleForFooterInSection(*this, section)
                                      : source->titleForHeaderInSection(*this, section);
    return title.empty() ? 0 : standard;
}

void TableView::measureSection(int section, TableGeometry::Section& into)
{
    auto source = dataSource();
    const int rows = source ? std::max(0, source->numberOfRowsInSection(*this, section)) : 0;
    into.headerHeight = headerHeight(section, false);
    into.footerHeight = headerHeight(section, true);
    into.rows.clear();
    for (int row = 0; row < rows; ++row)
        into.rows.push_back(measureRow({section, row}));
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return int(geometry_.sections[std::size_t(section)].rows.size());
}

void TableView::placeAll()
{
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
    if (tableHeaderView_ && tableHeaderView_ != view)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    geometry_.tableHeaderHeight = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    if (tableHeaderView_ && tableHeaderView_->superview() != this)
        addSubview(tableHeaderView_);
    placeAll();
    layoutVisibleContent();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (tableFooterView_ && tableFooterView_ != view)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    geometry_.tableFooterHeight = tableFooterView_ ? tableFooterView_->frame().height() : 0;
    if (tableFooterView_ && tableFooterView_->superview() != this)
        addSubview(tableFooterView_);
    placeAll();
    layoutVisibleContent();
}

// Data -------------------------------------------------------------------------------------------------

void TableView::reloadData()
{
    hideDeleteConfirmation();
    hasSelection_ = false;
    touching_ = false;
    for (auto& [path, cell] : visible_)
        enqueue(cell);
    visible_.clear();
    for (auto* views : {&headers_, &footers_}) {
        for (auto& [section, view] : *views)
            if (view)
                view->removeFromSuperview();
        views->clear();
    }
    auto source = dataSource();
    const int sections = source ? std::max(0, source->numberOfSections(*this)) : 0;
    geometry_.sections.assign(std::size_t(sections), {});
    for (int s = 0; s < sections; ++s)
        measureSection(s, geometry_.sections[std::size_t(s)]);
    placeAll();
    reloadIndexStrip();
    layoutVisibleContent();
}

// What changes in one section: rows deleted (old numbering) and inserted (new numbering).
struct TableView::Update {
    std::vector<IndexPath> deleted;
    std::vector<IndexPath> inserted;
};

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation)
{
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
    for (int s = 0; s < numberOfSections(); ++s)
        oldCounts.push_back(numberOfRowsInSection(s));
    const int sections = source ? source->numberOfSections(*this) : 0;
    for (int s = 0; s < sections; ++s)
        newCounts.push_back(source->numberOfRowsInSection(*this, s));
    const ListUpdate change = ListUpdate::between(oldCounts, newCounts, update.deleted, update.inserted);
    if (!change.error.empty()) {
        log::error("table: " + change.error + "; the table is reloaded instead");
        return reloadData();
    }

    hideDeleteConfirmation();
    touching_ = false;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [path, cell] : visible_) {
        const IndexPath to = change.remap(path);
        if (to.row < 0)
            enqueue(cell);
        else
            kept.emplace(to, cell);
    }
    visible_ = std::move(kept);
    if (hasSelection_) {
        selected_ = change.remap(selected_);
        hasSelection_ = selected_.row >= 0;
    }
    for (int s = 0; s < sections; ++s) {
        auto& rows = geometry_.sections[std::size_t(s)].rows;
        std::vector<TableGeometry::Row> next(std::size_t(newCounts[std::size_t(s)]));
        const auto& moved = change.moved[std::size_t(s)];
        for (std::size_t old = 0; old < moved.size(); ++old)
            if (moved[old] >= 0)
                next[std::size_t(moved[old])] = rows[old];
        for (int row : change.inserted[std::size_t(s)])
            next[std::size_t(row)] = measureRow({s, row});
        rows = std::move(next);
    }
    placeAll();
    layoutVisibleContent();
}

// Where things are -----------------------------------------------------------------------------------

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const
{
    if (!geometry_.contains(indexPath))
        return {};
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

bool TableView::indexPathForRowAtPoint(Point point, IndexPath& found) const
{
    return point.x >= 0 && point.x < bounds().width() && geometry_.rowAt(point.y, found);
}

bool TableView::indexPathForCell(const TableViewCell& cell, IndexPath& found) const
{
    return indexPathOfShownCell(visible_, cell, found);
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const
{
    return shownCellAt(visible_, indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const
{
    return shownCells(visible_);
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    return shownIndexPaths(visible_);
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const
{
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) const
{
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    if (!geometry_.contains(indexPath))
        return;
    const EdgeInsets inset = contentInset();
    const double height = bounds().height();
    auto offsetFor = [&] {
        const Rect row = rectForRowAtIndexPath(indexPath);
        const double current = contentOffset().y;
        TableViewScrollPosition at = position;
        if (at == TableViewScrollPosition::None) {
            if (row.minY() < current + inset.top)
                at = TableViewScrollPosition::Top;
            else if (row.maxY() > current + height - inset.bottom)
                at = TableViewScrollPosition::Bottom;
            else
                return current;
        }
        double y = current;
        switch (at) {
        case TableViewScrollPosition::Top: y = row.minY() - inset.top; break;
        case TableViewScrollPosition::Middle: y = row.midY() - inset.top - (height - inset.top - inset.bottom) / 2; break;
        case TableViewScrollPosition::Bottom: y = row.maxY() - height + inset.bottom; break;
        case TableViewScrollPosition::None: break;
        }
        return std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    };
    // Rows estimated so far take their heights where the table will show, which may move the row.
    double y = offsetFor();
    for (int pass = 0; pass < 8 && settleEstimates(y, y + height); ++pass)
        y = offsetFor();
    setContentOffset({contentOffset().x, y}, animated);
}

// Showing rows --------------------------------------------------------------------------------------

bool TableView::settleEstimates(double minY, double maxY)
{
    bool changed = false;
    for (;;) {
        bool settled = false;
        for (const IndexPath& path : geometry_.rowsBetween(minY, maxY)) {
            auto& row = geometry_.sections[std::size_t(path.section)].rows[std::size_t(path.row)];
            if (row.exact)
                continue;
            row = {std::max(0.0, delegateOrDefault().heightForRowAtIndexPath(*this, path)), true};
            settled = true;
        }
        if (!settled)
            break;
        changed = true;
        placeAll();
    }
    return changed;
}

void TableView::layoutVisibleContent()
{
    if (laying_)
        return;
    laying_ = true;
    const double minY = bounds().minY(), maxY = bounds().maxY();
    settleEstimates(minY, maxY);
    const auto rows = geometry_.rowsBetween(minY, maxY);
    const std::set<IndexPath> showing(rows.begin(), rows.end());
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (showing.count(it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = visible_.erase(it);
    }
    for (const IndexPath& path : rows) {
        if (auto it = visible_.find(path); it != visible_.end()) {
            placeCell(*it->second, path);
        } else if (auto cell = cellFor(path)) {
            visible_.emplace(path, std::move(cell));
        }
    }
    layoutSectionViews(minY, maxY);
    if (indexStrip_) {
        const EdgeInsets inset = contentInset();
        indexStrip_->setFrame({bounds().maxX() - TableIndexStrip::width, minY + inset.top, TableIndexStrip::width,
            std::max(0.0, bounds().height() - inset.top - inset.bottom)});
    }
    laying_ = false;
}

std::shared_ptr<View> TableView::makeSectionView(int section, bool footer)
{
    TableViewDelegate& d = delegateOrDefault();
    auto view = footer ? d.viewForFooterInSection(*this, section) : d.viewForHeaderInSection(*this, section);
    if (view)
        return view;
    auto source = dataSource();
    if (!source)
        return nullptr;
    std::string title = footer ? source->titleForFooterInSection(*this, section)
                               : source->titleForHeaderInSection(*this, section);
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
            const bool shows = height > 0 && top < maxY && top + height > minY;
            auto it = views.find(s);
            if (!shows) {
                if (it != views.end()) {
                    if (it->second)
                        it->second->removeFromSuperview();
                    views.erase(it);
                }
                continue;
            }
            if (it == views.end()) {
                it = views.emplace(s, makeSectionView(s, footer)).first;
                if (it->second)
                    addSubview(it->second);
            }
            if (it->second)
                it->second->setFrame({0, top, bounds().width(), height});
        }
    }
    if (indexStrip_)
        bringSubviewToFront(*indexStrip_);
}

void TableView::reloadIndexStrip()
{
    auto source = dataSource();
    auto titles = source ? source->sectionIndexTitles(*this) : std::vector<std::string>();
    if (titles.empty()) {
        if (indexStrip_)
            indexStrip_->removeFromSuperview();
        indexStrip_.reset();
        return;
    }
    if (!indexStrip_) {
        std::weak_ptr<View> weak = weak_from_this();
        indexStrip_ = std::make_shared<TableIndexStrip>([weak](int index) {
            if (auto self = std::static_pointer_cast<TableView>(weak.lock()))
                self->indexTitleTouched(index);
        });
        addSubview(indexStrip_);
    }
    indexStrip_->setTitles(std::move(titles));
}

View* TableView::sectionIndexView() const { return indexStrip_.get(); }

void TableView::indexTitleTouched(int index)
{
    auto source = dataSource();
    if (!source || !indexStrip_)
        return;
    const int section = source->sectionForSectionIndexTitle(*this, indexStrip_->titles()[std::size_t(index)], index);
    if (section < 0 || section >= numberOfSections())
        return;
    const double y = std::clamp(geometry_.headerTop(section) - contentInset().top, minimumContentOffset().y,
        maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, false);
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    layoutVisibleContent();
}

void TableView::sizeDidChange(Size oldSize)
{
    ScrollView::sizeDidChange(oldSize);
    if (oldSize.width != bounds().width())
        placeAll();
    setNeedsLayout();
}

void TableView::didScroll()
{
    if (isDragging())
        hideDeleteConfirmation();
    layoutVisibleContent();
    ScrollView::didScroll();
}

// Selection ------------------------------------------------------------------------------------------

bool TableView::indexPathForSelectedRow(IndexPath& found) const
{
    if (hasSelection_)
        found = selected_;
    return hasSelection_;
}

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position)
{
    if (!allowsSelection_ || !geometry_.contains(indexPath))
        return;
    if (hasSelection_ && selected_ != indexPath)
        deselectRowAtIndexPath(selected_, animated);
    hasSelection_ = true;
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (!hasSelection_ || selected_ != indexPath)
        return;
    hasSelection_ = false;
    if (auto cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

bool TableView::indexPathForDeleteConfirmation(IndexPath& found) const
{
    if (hasConfirmation_)
        found = confirmation_;
    return hasConfirmation_;
}

void TableView::hideDeleteConfirmation()
{
    if (!hasConfirmation_)
        return;
    hasConfirmation_ = false;
    if (auto cell = cellForRowAtIndexPath(confirmation_))
        cell->hideDeleteConfirmation();
}

} // namespace kit
