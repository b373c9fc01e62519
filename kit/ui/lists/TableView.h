#pragma once
// A scrolling list of rows in sections. The data source says what is there, the delegate how high
// it is and what happens on touches; both are abstract classes whose optional operations have
// default bodies. Only the rows that show are alive as cells: a cell that scrolls out goes to a
// reuse queue under its reuse identifier and comes back, after prepareForReuse(), from
// dequeueReusableCellWithIdentifier for another row.
//
// Heights: the delegate's height for a row (the table's rowHeight by default). A row whose
// estimated height is above 0 (the delegate's estimate, by default the table's estimatedRowHeight)
// takes that estimate until it first shows, and only then is its height asked. Section headers and
// footers take the delegate's height, or for automaticDimension the table's default when the
// section has a title (a grouped table always spaces its sections).
//
// Changes (reloadRows, insertRows, deleteRows) expect the data source to hold the new rows
// already; their animations apply at once. A plain table keeps the header of the section at the
// top in place while its rows scroll under it. A left swipe on a row that the data source lets be
// edited shows a red delete button; pressing it commits the deletion to the data source.
#include "kit/ui/lists/IndexPath.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/lists/detail/VisibleCells.h"
#include "kit/ui/lists/detail/TableGeometry.h"
#include "kit/ui/lists/TableViewCell.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class TableView;
class TableIndexStrip;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    // An empty title shows no header (footer).
    virtual std::string titleForHeaderInSection(TableView&, int /*section*/) { return {}; }
    virtual std::string titleForFooterInSection(TableView&, int /*section*/) { return {}; }
    // Titles of the index strip at the right edge; none shows no strip.
    virtual std::vector<std::string> sectionIndexTitles(TableView&) { return {}; }
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& /*title*/, int index) { return index; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPath&) {}
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView& tableView, const IndexPath&);
    // Above 0: the row is laid out at this height until it first shows.
    virtual double estimatedHeightForRowAtIndexPath(TableView& tableView, const IndexPath&);
    virtual double heightForHeaderInSection(TableView&, int /*section*/);
    virtual double heightForFooterInSection(TableView&, int /*section*/);
    // None: a title from the data source shows in a TableViewHeaderFooterView.
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "删除"; }
};

class TableView : public ScrollView {
public:
    // For a header or footer height: the table's own default.
    static constexpr double automaticDimension = -1;
    static constexpr double defaultRowHeight = 44;

    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }

    // Cells -------------------------------------------------------------------------------------
    // The factory makes a cell whenever none of the identifier waits for reuse.
    void registerClass(CellFactory factory, const std::string& reuseIdentifier);
    // A waiting cell of the identifier, else a new one from its factory, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);
    // The same, sized as the row; a logged error and none for an identifier never registered.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(
        const std::string& reuseIdentifier, const IndexPath& indexPath);

    // Sizes ---------------------------------------------------------------------------------------
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }

    // Over the first section and under the last, as wide as the table, as high as their frames.
    View* tableHeaderView() const { return tableHeaderView_.get(); }
    void setTableHeaderView(std::shared_ptr<View> view);
    View* tableFooterView() const { return tableFooterView_.get(); }
    void setTableFooterView(std::shared_ptr<View> view);

    // Separators ----------------------------------------------------------------------------------
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(Color color);
    // Only left and right count.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets);

    // Data ----------------------------------------------------------------------------------------
    // Asks the data source and delegate everything again; selection and swiped rows are dropped.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);

    int numberOfSections() const { return int(geometry_.sections.size()); }
    int numberOfRowsInSection(int section) const;

    // Where things are ------------------------------------------------------------------------------
    // In the table's content coordinates; empty for a row that is not there.
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    // The row under a point of the content, if any.
    bool indexPathForRowAtPoint(Point point, IndexPath& found) const;
    // Only for cells that show a row now.
    bool indexPathForCell(const TableViewCell& cell, IndexPath& found) const;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    // Top to bottom.
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The header (footer) view of a section while it shows.
    std::shared_ptr<View> headerViewForSection(int section) const;
    std::shared_ptr<View> footerViewForSection(int section) const;

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection -------------------------------------------------------------------------------------
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool indexPathForSelectedRow(IndexPath& found) const;
    // By code: the delegate is not told.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Editing -----------------------------------------------------------------------------------------
    // The row whose delete button shows, if any.
    bool indexPathForDeleteConfirmation(IndexPath& found) const;
    void hideDeleteConfirmation();

    // The index strip, while the data source gives titles.
    View* sectionIndexView() const;

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void didScroll() override;
    void sizeDidChange(Size oldSize) override;

private:
    class Swipe;
    class Recognizers;
    struct Update;

    void setUpRecognizers();
    TableViewDelegate& delegateOrDefault() const;
    // Heights and counts ---------------------------------------------------------------------------
    void measureSection(int section, TableGeometry::Section& into);
    TableGeometry::Row measureRow(const IndexPath& path);
    double headerHeight(int section, bool footer);
    void placeAll();
    void applyUpdate(const Update& update);
    // Cells ----------------------------------------------------------------------------------------------
    // Gives every row that shows its cell (asking exact heights of estimated rows first), sends
    // cells that went out of view to the reuse queue, places headers, footers and the strip.
    void layoutVisibleContent();
    bool settleEstimates(double minY, double maxY);
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> cellFor(const IndexPath& path);
    void placeCell(TableViewCell& cell, const IndexPath& path);
    void layoutSectionViews(double minY, double maxY);
    std::shared_ptr<View> makeSectionView(int section, bool footer);
    void placeTableHeaderAndFooter();
    void reloadIndexStrip();
    // Touches ----------------------------------------------------------------------------------------
    void highlight(const IndexPath& path, bool on);
    void selectByTouch(const IndexPath& path);
    bool canSwipe(const IndexPath& path);
    void swiped(const IndexPath& path, double translation);
    void indexTitleTouched(int index);

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    ReuseQueue reuseQueue_;
    VisibleCells<TableViewCell> visible_;
    std::map<int, std::shared_ptr<View>> headers_, footers_;
    TableGeometry geometry_;
    double rowHeight_ = defaultRowHeight;
    double estimatedRowHeight_ = 0;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_{0.78, 0.78, 0.8, 1};
    EdgeInsets separatorInset_{0, TableViewCell::margin, 0, 0};
    bool allowsSelection_ = true;
    bool hasSelection_ = false;
    IndexPath selected_;
    bool touching_ = false;
    IndexPath touched_;
    bool hasConfirmation_ = false;
    IndexPath confirmation_;
    bool laying_ = false;
    std::shared_ptr<TableIndexStrip> indexStrip_;
    std::shared_ptr<Swipe> swipe_;
    std::shared_ptr<Recognizers> recognizers_;
};

} // namespace kit
