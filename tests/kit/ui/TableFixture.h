#pragma once
// A table of text rows in a shown window, for the table tests: the data source keeps the rows'
// texts per section and may be changed by a test before it tells the table; the delegate writes
// down what the table asks and reports.
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/lists/TableView.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"
#include "tests/kit/ui/lists/ListFixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit::test {

struct TextRows : TableViewDataSource, TableViewDelegate {
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> headerTitles, footerTitles, indexTitles;
    std::function<double(const IndexPath&)> height; // none: the table's row height
    std::function<double(const IndexPath&)> estimate; // none: the table's estimate
    std::function<bool(const IndexPath&)> editable = [](const IndexPath&) { return false; };
    std::function<int(int)> sectionForIndex = [](int index) { return index; };
    bool deleteOnCommit = false; // as lists do: drop the row and tell the table

    std::vector<IndexPath> heightsAsked, selected, deselected, committed;
    int displayedWithTheirOwnText = 0, displayedWithOtherText = 0;

    int numberOfSections(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int section) override { return int(sections[std::size_t(section)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell", path);
        cell->textLabel()->setText(sections[std::size_t(path.section)][std::size_t(path.row)]);
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, int s) override { return title(headerTitles, s); }
    std::string titleForFooterInSection(TableView&, int s) override { return title(footerTitles, s); }
    std::vector<std::string> sectionIndexTitles(TableView&) override { return indexTitles; }
    int sectionForSectionIndexTitle(TableView&, const std::string&, int index) override
    {
        return sectionForIndex(index);
    }
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override { return editable(path); }
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle, const IndexPath& path) override
    {
        committed.push_back(path);
        if (!deleteOnCommit)
            return;
        auto& texts = sections[std::size_t(path.section)];
        texts.erase(texts.begin() + path.row);
        table.deleteRowsAtIndexPaths({path}, TableViewRowAnimation::Automatic);
    }

    double heightForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        heightsAsked.push_back(path);
        return height ? height(path) : TableViewDelegate::heightForRowAtIndexPath(table, path);
    }
    double estimatedHeightForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        return estimate ? estimate(path) : TableViewDelegate::estimatedHeightForRowAtIndexPath(table, path);
    }
    void willDisplayCell(TableView&, TableViewCell& cell, const IndexPath& path) override
    {
        const bool own = cell.textLabel()->text() == sections[std::size_t(path.section)][std::size_t(path.row)];
        ++(own ? displayedWithTheirOwnText : displayedWithOtherText);
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override { selected.push_back(path); }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& path) override { deselected.push_back(path); }

    static std::string title(const std::vector<std::string>& titles, int section)
    {
        return std::size_t(section) < titles.size() ? titles[std::size_t(section)] : std::string();
    }
};

// "Row s.r" texts: one section of `rows` rows, or several.
inline std::vector<std::string> numberedRows(int section, int rows)
{
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r)
        texts.push_back("Row " + std::to_string(section) + "." + std::to_string(r));
    return texts;
}

struct TableFixture : WindowFixture {
    std::shared_ptr<TableView> table;
    std::shared_ptr<TextRows> rows = std::make_shared<TextRows>();
    int cellsMade = 0;

    explicit TableFixture(TableViewStyle style = TableViewStyle::Plain)
        : table(std::make_shared<TableView>(Rect{0, 0, 320, 480}, style))
    {
        setUpList<TableViewCell>(*window, table, rows, cellsMade);
    }

    void load()
    {
        table->reloadData();
        kit::testing::runUntilIdle();
    }
    void scrollTo(double y)
    {
        table->setContentOffset({0, y});
        kit::testing::runUntilIdle();
    }
    // The text of the cell showing a row, or "(none)".
    std::string shown(const IndexPath& path) const
    {
        auto cell = table->cellForRowAtIndexPath(path);
        return cell ? cell->textLabel()->text() : "(none)";
    }
    // Every cell the table holds, shown or waiting for reuse.
    int cellsHeld() const
    {
        int held = 0;
        for (const auto& view : table->subviews())
            held += dynamic_cast<TableViewCell*>(view.get()) != nullptr;
        return held;
    }
};

} // namespace kit::test
