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
#include "kit/ui/lists/ListView.h"
#include "kit/ui/lists/detail/TableGeometry.h"
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {

class TableView;
class TableIndexStrip;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewCellEditingStyle { None, Delete, Insert };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Middle, Automatic };

class TableViewDataSource : public ListDataSource<TableView> {
public:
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

// Data source, delegate, cells, selection and touches as every list has them: ListView.h.
class TableView : public ListView<TableViewCell, TableViewDataSource, TableViewDelegate> {
public:
    // For a header or footer height: the table's own default.
    static constexpr double automaticDimension = -1;
    static constexpr double defaultRowHeight = 44;

    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }

    // Cells -------------------------------------------------------------------------------------
    // A waiting cell of the identifier, else a new one from its factory, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
    {
        return dequeue(reuseIdentifier);
    }
    // The same, sized as the row; a logged error and none for an identifier never registered.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(
        const std::string& reuseIdentifier, const IndexPath& indexPath)
    {
        return dequeue(reuseIdentifier, indexPath);
    }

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
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const
    {
        return shownCell(indexPath);
    }
    // Top to bottom.
    std::vector<IndexPath> indexPathsForVisibleRows() const { return shownPaths(); }
    // The footer view of a section while it shows.
    std::shared_ptr<View> footerViewForSection(int section) const { return footers_.at(section); }

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection -------------------------------------------------------------------------------------
    std::optional<IndexPath> indexPathForSelectedRow() const { return selection(); }
    // By code: the delegate is not told.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Editing -----------------------------------------------------------------------------------------
    // The row whose delete button shows, if any.
    std::optional<IndexPath> indexPathForDeleteConfirmation() const { return confirmation_; }
    void hideDeleteConfirmation();

    // The index strip, while the data source gives titles.
    View* sectionIndexView() const;

    void touchesBegan(const Touches& touches) override;

protected:
    void didScroll() override;
    void sizeDidChange(Size oldSize) override;

private:
    class Swipe;
    class Recognizers;
    struct Update;

    bool contains(const IndexPath& path) const override { return geometry_.contains(path); }
    std::optional<IndexPath> pathAt(Point point) const override { return indexPathForRowAtPoint(point); }
    Rect frameOf(const IndexPath& path) const override { return rectForRowAtIndexPath(path); }
    // Also asks exact heights of estimated rows first, and places headers, footers and the strip.
    void layoutVisibleContent() override;
    std::shared_ptr<TableViewCell> askCell(TableViewDataSource& source, const IndexPath& path) override;
    void tellWillDisplay(TableViewDelegate& delegate, TableViewCell& cell, const IndexPath& path) override;
    void tellSelected(TableViewDelegate& delegate, const IndexPath& path) override;
    void tellDeselected(TableViewDelegate& delegate, const IndexPath& path) override;
    // A row's delete button goes with it.
    void enqueue(const std::shared_ptr<TableViewCell>& cell) override;

    void setUpRecognizers();
    // Heights and counts ---------------------------------------------------------------------------
    void measureSection(int section, TableGeometry::Section& into);
    TableGeometry::Row measureRow(const IndexPath& path);
    double headerHeight(int section, bool footer);
    void placeAll();
    void applyUpdate(const Update& update);
    // Showing rows -----------------------------------------------------------------------------------------
    bool settleEstimates(double minY, double maxY);
    void layoutSectionViews(double minY, double maxY);
    std::shared_ptr<View> makeSectionView(int section, bool footer);
    void placeTableHeaderAndFooter();
    // The table's header or footer view: kept in `slot`, its height in `height`.
    void setEndView(std::shared_ptr<View>& slot, double& height, std::shared_ptr<View> view);
    void reloadIndexStrip();
    // Touches ----------------------------------------------------------------------------------------
    bool canSwipe(const IndexPath& path);
    void swiped(const IndexPath& path, double translation);
    void indexTitleTouched(int index);

    TableViewStyle style_;
    SectionViews footers_;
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
    std::optional<IndexPath> confirmation_;
    std::shared_ptr<TableIndexStrip> indexStrip_;
    std::shared_ptr<Swipe> swipe_;
    std::shared_ptr<Recognizers> recognizers_;
};

} // namespace kit
