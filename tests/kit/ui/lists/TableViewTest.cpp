/*
 * Exercises the table view on a TableFixture, whose TextRows object answers as data source and
 * delegate. numberedRows(s, n) makes n rows with texts "Row s.r", load shows them, scrollTo sets
 * the offset, and shown returns a row's visible text or "(none)". The tests cover cell reuse while
 * scrolling, fixed, per-row and estimated heights, section titles and views, pinned headers in a
 * plain table, grouped spacing, row updates with their selection, scrolling to a row, and
 * separators. The numbers assume a screen 320 wide and 480 tall, with rows of 44 and title headers
 * of 22.
 */
#include "kit/ui/lists/TableView.h"

#include "kit/testing/Find.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/lists/TableViewHeaderFooterView.h"

#include "tests/kit/ui/TableFixture.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kit;
using namespace kit::test;

namespace {

struct Table : ::testing::Test, TableFixture {};

struct GroupedTable : ::testing::Test, TableFixture {
    GroupedTable() : TableFixture(TableViewStyle::Grouped) {}
};

} // namespace

TEST_F(Table, ScrollingReusesAFewCellsAndEveryShownRowShowsItsOwnContent)
{
    rows->sections = {numberedRows(0, 200)};
    load();
    // 480 / 44 rounds up to 11, and one more covers a row cut off at each end, giving 12.
    const int onScreen = int(std::ceil(480.0 / 44)) + 1; // a partly shown row at each end
    // Down in uneven steps to the end, then back up in big jumps.
    std::vector<double> offsets;
    // Steps of 37 are not a multiple of 44, so rows often straddle the screen edges. The last
    // offset is 200 * 44 - 480 = 8320.
    for (double y = 0; y <= 200 * 44 - 480; y += 37)
        offsets.push_back(y);
    // Jumps of 530 are more than a screen, so no cell stays on screen from one offset to the next
    // and every cell shown must be refilled.
    for (double y = 200 * 44 - 480; y >= 0; y -= 530)
        offsets.push_back(y);
    for (double y : offsets) {
        scrollTo(y);
        const auto paths = table->indexPathsForVisibleRows();
        ASSERT_FALSE(paths.empty());
        EXPECT_LE(table->rectForRowAtIndexPath(paths.front()).minY(), y);
        EXPECT_GE(table->rectForRowAtIndexPath(paths.back()).maxY(), y + 480);
        for (const IndexPath& path : paths) {
            EXPECT_EQ(shown(path), "Row 0." + std::to_string(path.row)) << "at offset " << y;
            EXPECT_EQ(table->cellForRowAtIndexPath(path)->frame(), table->rectForRowAtIndexPath(path));
        }
        // Cells alive and cells ever made both stay within 14, whatever the offset.
        EXPECT_LE(cellsHeld(), onScreen + 2) << "at offset " << y;
    }
    EXPECT_LE(cellsMade, onScreen + 2);
    // The delegate saw every row come on screen, filled for that row.
    EXPECT_GE(rows->displayedWithTheirOwnText, 200);
    // Every row shown was filled with its own text and never with another row's.
    EXPECT_EQ(rows->displayedWithOtherText, 0);
    // What a user sees agrees: the row at the top of the screen is found by its text, a row far away is not.
    scrollTo(100 * 44);
    EXPECT_NE(kit::testing::findViewByText(*window, "Row 0.100"), nullptr);
    // "Row 0.10" is the start of "Row 0.100", so this check holds only if the search matches whole
    // texts.
    EXPECT_EQ(kit::testing::findViewByText(*window, "Row 0.10"), nullptr);
}

TEST_F(Table, DraggingWithAFingerShowsTheRowsUnderIt)
{
    rows->sections = {numberedRows(0, 200)};
    load();
    // The finger goes up 300 points in 10 steps, and runUntilIdle lets any movement finish before
    // the offset is read.
    swipe(*window, {160, 400}, {160, 100}, 10);
    kit::testing::runUntilIdle();
    EXPECT_EQ(table->contentOffset().y, 300);
    // The point is in content coordinates: row 6 covers 264 to 308, so y 300 falls in it. Row 0,
    // above the offset, has no cell and shows "(none)".
    const auto top = table->indexPathForRowAtPoint({10, 300});
    ASSERT_TRUE(top);
    EXPECT_EQ(top->row, 6);
    EXPECT_EQ(shown(*top), "Row 0.6");
    EXPECT_EQ(shown({0, 0}), "(none)");
}

TEST_F(Table, RowHeightsAndTheContentSize)
{
    struct Case {
        const char* name;
        std::function<double(const IndexPath&)> height;
        double rowHeight;
        double contentHeight;
    };
    // With rows alternating between 70 and 30, the 15 even and 15 odd rows give 1500. If the first
    // 10 rows are 0, the other 20 rows of 50 give 1000.
    const Case cases[] = {
        {"the default 44", {}, TableView::defaultRowHeight, 30 * 44},
        {"the table's own", {}, 60, 30 * 60},
        {"per row", [](const IndexPath& p) { return p.row % 2 ? 30.0 : 70.0; }, 44, 15 * 30 + 15 * 70},
        {"zero-height rows take no room", [](const IndexPath& p) { return p.row < 10 ? 0.0 : 50.0; }, 44, 20 * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows->sections = {numberedRows(0, 30)};
        // An empty height function makes the table use setRowHeight's value for every row.
        rows->height = c.height;
        table->setRowHeight(c.rowHeight);
        // Each case loads again, so the new heights are read before the content size is checked.
        load();
        EXPECT_EQ(table->contentSize().height, c.contentHeight);
        EXPECT_EQ(table->contentSize().width, 320);
    }
}

TEST_F(Table, EstimatedRowsTakeTheirHeightsOnlyWhenTheyShow)
{
    rows->sections = {numberedRows(0, 100)};
    // Every row counts as 50 until it is measured, and it is measured only when it comes on
    // screen.
    rows->estimate = [](const IndexPath&) { return 50.0; };
    rows->height = [](const IndexPath& p) { return 40.0 + p.row % 3 * 10; }; // 40, 50, 60, ...
    load();
    // Only the rows on screen were asked: ten rows of 40, 50, 60, ... reach past 480 points.
    ASSERT_FALSE(rows->heightsAsked.empty());
    // Heights 40, 50, 60 repeating: rows 0 to 8 make 450 and row 9 makes 490, past 480. So about
    // ten rows are measured, and at most eleven.
    EXPECT_LE(rows->heightsAsked.size(), 11u);
    // Row 3 starts after 40 + 50 + 60 = 150 and is measured at 40.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), (Rect{0, 150, 320, 40}));
    const int asked = int(rows->heightsAsked.size());
    double measured = 0;
    for (int r = 0; r < asked; ++r)
        measured += 40 + r % 3 * 10;
    // The content is the measured rows plus 50 for each row not yet measured.
    EXPECT_EQ(table->contentSize().height, measured + (100 - asked) * 50);
    // Scrolling to the end measures every row once; then the content is exact.
    for (double y = 0; y < table->contentSize().height - 480; y += 200)
        scrollTo(y);
    scrollTo(table->maximumContentOffset().y);
    EXPECT_EQ(rows->heightsAsked.size(), 100u);
    // All 100 measured: 33 full cycles of 150 make 4950, plus row 99 (99 % 3 = 0) at 40, giving
    // 4990.
    EXPECT_EQ(table->contentSize().height, 33 * 150 + 40);
    for (const IndexPath& path : table->indexPathsForVisibleRows())
        EXPECT_EQ(shown(path), "Row 0." + std::to_string(path.row));
}

TEST_F(Table, ADelegateLetGoDuringACallLivesUntilTheCallReturns)
{
    // Its only owner lets it go while the table asks a row's estimate; the table then asks the
    // row's height of it, and the defaults answer once it is gone.
    struct Going : TableViewDelegate {
        std::shared_ptr<Going>* owner = nullptr;
        std::vector<IndexPath>* heightsAsked = nullptr;
        double estimatedHeightForRowAtIndexPath(TableView&, const IndexPath&) override
        {
            // Releases the test's only owner from inside the table's call. The test expects the
            // table to keep the delegate alive until this call and the height call for row 0 are
            // done, and then to use default heights.
            owner->reset();
            return 0;
        }
        double heightForRowAtIndexPath(TableView&, const IndexPath& path) override
        {
            heightsAsked->push_back(path);
            return 60;
        }
    };
    std::vector<IndexPath> asked;
    auto going = std::make_shared<Going>();
    going->owner = &going;
    going->heightsAsked = &asked;
    table->setDelegate(going);
    rows->sections = {numberedRows(0, 3)};
    load();
    EXPECT_EQ(going, nullptr);
    // Only row 0's height reached the delegate. Row 1 gets defaultRowHeight and still shows its
    // text.
    EXPECT_EQ(asked, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 60);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), TableView::defaultRowHeight);
    EXPECT_EQ(shown({0, 1}), "Row 0.1");
}

TEST_F(Table, SectionsWithTitlesHeadersAndFootersAndTheTablesOwnHeaderAndFooter)
{
    rows->sections = {numberedRows(0, 2), numberedRows(1, 3), numberedRows(2, 1)};
    // An empty title gives section 1 a header of height 0 and no header view. Section 2 has no
    // footer title, so it gets no footer.
    rows->headerTitles = {"A", "", "C"};
    rows->footerTitles = {"", "end of B"};
    // The table header keeps its height of 50 but is stretched to the table's width, 320.
    auto header = std::make_shared<View>(Rect{0, 0, 100, 50});
    auto footer = std::make_shared<View>(Rect{0, 0, 100, 30});
    table->setTableHeaderView(header);
    table->setTableFooterView(footer);
    load();
    // Header 50 | A 22 | 2 rows | B: 3 rows, footer 22 | C 22 | 1 row | footer 30.
    EXPECT_EQ(header->frame(), (Rect{0, 0, 320, 50}));
    EXPECT_EQ(table->rectForHeaderInSection(0), (Rect{0, 50, 320, 22}));
    // Table header 0 to 50, A's title 50 to 72, then rows from 72. Section B has no header, so its
    // rows start at 72 + 88 = 160 and its footer at 160 + 132 = 292. C's header is at 314, its row
    // at 336, and the footer at 380 to 410.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (Rect{0, 72, 320, 44}));
    EXPECT_EQ(table->rectForHeaderInSection(1).height(), 0);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 72 + 88);
    EXPECT_EQ(table->rectForFooterInSection(1), (Rect{0, 160 + 132, 320, 22}));
    EXPECT_EQ(table->rectForHeaderInSection(2).minY(), 314);
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 0}).minY(), 336);
    EXPECT_EQ(footer->frame(), (Rect{0, 380, 320, 30}));
    EXPECT_EQ(table->contentSize().height, 410);

    // A titled section's header view is a TableViewHeaderFooterView holding the title in its
    // textLabel.
    auto titled = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(2));
    ASSERT_NE(titled, nullptr);
    EXPECT_EQ(titled->textLabel()->text(), "C");
    EXPECT_EQ(titled->frame(), table->rectForHeaderInSection(2));
    EXPECT_NE(kit::testing::findViewByText(*window, "end of B"), nullptr);
    EXPECT_EQ(table->headerViewForSection(1), nullptr);

    // A header set again with a new height moves everything under it.
    header->setFrame({0, 0, 320, 80});
    // The header's frame is changed and then set again, which moves everything down by 30: row 0
    // to 102, the content to 440.
    table->setTableHeaderView(header);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 102);
    EXPECT_EQ(table->contentSize().height, 440);
}

TEST_F(Table, TheDelegatesOwnHeaderViewsAndHeights)
{
    struct Custom : TextRows {
        std::shared_ptr<View> banner = std::make_shared<View>();
        double heightForHeaderInSection(TableView&, int section) override
        {
            // automaticDimension leaves section 0 its title height of 22; only section 1 gets 40.
            return section == 1 ? 40 : TableView::automaticDimension;
        }
        double heightForFooterInSection(TableView&, int) override { return 5; }
        std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) override
        {
            // Section 1's header is the delegate's view, so the title "B" is never shown. Section
            // 0 still gets a title view.
            return section == 1 ? banner : nullptr;
        }
    };
    auto custom = std::make_shared<Custom>();
    custom->sections = {numberedRows(0, 1), numberedRows(1, 1)};
    custom->headerTitles = {"A", "B"};
    table->setDataSource(custom);
    table->setDelegate(custom);
    load();
    // A: the title's default 22; B: the delegate's 40 and view; every footer 5, empty.
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 22 + 44 + 5, 320, 40}));
    EXPECT_EQ(custom->banner->frame(), table->rectForHeaderInSection(1));
    EXPECT_EQ(table->headerViewForSection(1), custom->banner);
    EXPECT_EQ(kit::testing::findViewByText(*window, "B"), nullptr);
    EXPECT_EQ(table->footerViewForSection(0), nullptr);
    EXPECT_EQ(table->contentSize().height, 22 + 44 + 5 + 40 + 44 + 5);
}

TEST_F(Table, APlainTableKeepsTheCurrentSectionsHeaderAtTheTop)
{
    rows->sections = {numberedRows(0, 20), numberedRows(1, 20)};
    rows->headerTitles = {"A", "B"};
    load();
    struct Case {
        double offset;
        double headerA; // where A's header is, or -1 when it is gone
        double headerB;
    };
    // Section B's header starts at 22 + 20 * 44 = 902.
    const double sectionB = 22 + 20 * 44;
    const Case cases[] = {
        {0, 0, -1},
        {100, 100, -1}, // pinned over the rows
        {sectionB - 10, sectionB - 22, sectionB}, // pushed up by the next header
        {sectionB + 30, -1, sectionB + 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        scrollTo(c.offset);
        auto a = table->headerViewForSection(0);
        auto b = table->headerViewForSection(1);
        // A negative expectation means the section should have no header view at that offset.
        if (c.headerA < 0) {
            EXPECT_EQ(a, nullptr);
        } else {
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->frame().minY(), c.headerA);
        }
        if (c.headerB < 0) {
            EXPECT_EQ(b, nullptr);
        } else {
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->frame().minY(), c.headerB);
        }
    }
}

// A row scrolled to the top of a plain table shows below its section's header, which stays there.
TEST_F(Table, ARowScrolledToTheTopStandsBelowItsPinnedHeader)
{
    rows->sections = {numberedRows(0, 20), numberedRows(1, 20)};
    rows->headerTitles = {"A", "B"};
    load();
    const double sectionB = 22 + 20 * 44;
    struct Case {
        IndexPath row;
        TableViewScrollPosition position;
        double startOffset;
        double offset;
    };
    // Row 1.5 starts at sectionB + 22 + 220, and scrolling it to the top stops 22 short, so it
    // sits under B's header. Row 0.3 starts at 22 + 132 = 154, giving an offset of 132.
    const Case cases[] = {
        {{1, 0}, TableViewScrollPosition::Top, 0, sectionB},
        {{1, 5}, TableViewScrollPosition::Top, 0, sectionB + 22 + 5 * 44 - 22},
        {{0, 3}, TableViewScrollPosition::Top, 0, 3 * 44},
        {{1, 5}, TableViewScrollPosition::None, sectionB + 22 + 5 * 44 - 10, sectionB + 22 + 5 * 44 - 22}, // under it
        {{1, 5}, TableViewScrollPosition::None, sectionB + 22 + 5 * 44 - 22, sectionB + 22 + 5 * 44 - 22}, // clear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.row.section << "." << c.row.row);
        scrollTo(c.startOffset);
        table->scrollToRowAtIndexPath(c.row, c.position, false);
        kit::testing::runUntilIdle();
        EXPECT_EQ(table->contentOffset().y, c.offset);
        auto header = table->headerViewForSection(c.row.section);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->frame().minY(), c.offset);
        // In every case the row's top meets the pinned header's bottom.
        EXPECT_EQ(table->rectForRowAtIndexPath(c.row).minY(), header->frame().maxY());
    }
}

TEST_F(GroupedTable, SpacesEverySectionAndLeavesItsHeadersInPlace)
{
    rows->sections = {numberedRows(0, 2), numberedRows(1, 2)};
    load();
    // Going by these numbers, a grouped section has 28 above its rows and 18 below, so each
    // section of two rows takes 134.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 28);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 28 + 88 + 18 + 28);
    EXPECT_EQ(table->contentSize().height, 2 * (28 + 88 + 18));
}

TEST_F(Table, DeletingInsertingAndReloadingRows)
{
    rows->sections = {numberedRows(0, 8)};
    load();
    // Selecting row 5 lets the later steps show that the selection follows its row.
    table->selectRowAtIndexPath({0, 5}, false, TableViewScrollPosition::None);

    auto& texts = rows->sections[0];
    // The data source changes before the table is told. The higher index is erased first, so
    // erasing row 1 does not shift row 3.
    texts.erase(texts.begin() + 3);
    texts.erase(texts.begin() + 1);
    // The paths count from the rows as they were before the deletion.
    table->deleteRowsAtIndexPaths({{0, 1}, {0, 3}}, TableViewRowAnimation::Automatic);
    ASSERT_EQ(table->numberOfRowsInSection(0), 6);
    const char* afterDelete[] = {"Row 0.0", "Row 0.2", "Row 0.4", "Row 0.5", "Row 0.6", "Row 0.7"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(shown({0, r}), afterDelete[r]);
    // Two rows above the selected one were removed, so it moves from 5 to 3.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3})); // the selection follows its row
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 3})->isSelected());
    EXPECT_EQ(table->contentSize().height, 6 * 44);

    texts.insert(texts.begin(), "new first");
    texts.insert(texts.begin() + 4, "new middle");
    // Insert paths count from the final rows: "new middle" ends at 4, after "new first" at 0. The
    // selection goes from 3 to 5.
    table->insertRowsAtIndexPaths({{0, 0}, {0, 4}}, TableViewRowAnimation::Fade);
    const char* afterInsert[] = {
        "new first", "Row 0.0", "Row 0.2", "Row 0.4", "new middle", "Row 0.5", "Row 0.6", "Row 0.7"};
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(shown({0, r}), afterInsert[r]);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 5}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->frame().minY(), 44);

    texts[2] = "changed";
    // Only the reloaded row takes the new 80 now, so row 3 starts at 44 + 44 + 80 = 168, and its
    // cell is moved there.
    rows->height = [](const IndexPath& p) { return p.row == 2 ? 80.0 : 44.0; };
    table->reloadRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::None);
    EXPECT_EQ(shown({0, 2}), "changed");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}).minY(), 44 + 44 + 80);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->frame().minY(), 168);
    EXPECT_EQ(shown({0, 3}), "Row 0.4");

    // Deleting the selected row drops the selection.
    texts.erase(texts.begin() + 5);
    table->deleteRowsAtIndexPaths({{0, 5}}, TableViewRowAnimation::Automatic);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_LE(cellsHeld(), 10);
}

TEST_F(Table, AChangeThatDoesNotMatchTheDataSourceReloadsEverything)
{
    rows->sections = {numberedRows(0, 5)};
    load();
    rows->sections[0].erase(rows->sections[0].begin());
    rows->sections[0].erase(rows->sections[0].begin());
    // The data source lost two rows, but the table is told of one; 5 - 1 would not match the 3
    // rows the data source reports, so the table rereads everything.
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Automatic); // two went, one told
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(shown({0, 0}), "Row 0.2");
    // An insert past the end also makes the table reread the data source, so there are still three
    // rows and nothing at row 3.
    table->insertRowsAtIndexPaths({{0, 9}}, TableViewRowAnimation::Automatic); // beyond the section
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(shown({0, 2}), "Row 0.4");
    EXPECT_EQ(shown({0, 3}), "(none)");
}

TEST_F(Table, ScrollingToARow)
{
    rows->sections = {numberedRows(0, 50)};
    load();
    struct Case {
        int row;
        TableViewScrollPosition position;
        double startOffset;
        double offset;
    };
    // The largest offset is 2200 - 480 = 1720.
    const double last = 50 * 44 - 480;
    const Case cases[] = {
        {20, TableViewScrollPosition::Top, 0, 880},
        {20, TableViewScrollPosition::Middle, 0, 880 + 22 - 240},
        {20, TableViewScrollPosition::Bottom, 0, 924 - 480},
        {49, TableViewScrollPosition::Top, 0, last}, // never past the end
        {1, TableViewScrollPosition::Bottom, 300, 0}, // nor before the start
        {5, TableViewScrollPosition::None, 100, 100}, // already shows: stays
        {30, TableViewScrollPosition::None, 0, 31 * 44 - 480},
        {2, TableViewScrollPosition::None, 400, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        scrollTo(c.startOffset);
        table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        kit::testing::runUntilIdle();
        EXPECT_EQ(table->contentOffset().y, c.offset);
        EXPECT_EQ(shown({0, c.row}), "Row 0." + std::to_string(c.row));
    }
    // With a top inset the row goes under it, not under the screen's edge.
    table->setContentInset({64, 0, 0, 0});
    // Row 10 starts at 440 and lands just under the 64-point inset. Even with animation, the
    // offset reads as the target at once.
    table->scrollToRowAtIndexPath({0, 10}, TableViewScrollPosition::Top, true);
    EXPECT_EQ(table->contentOffset().y, 440 - 64);
}

TEST_F(Table, ScrollingToAnEstimatedRowLandsOnItsMeasuredPlace)
{
    rows->sections = {numberedRows(0, 100)};
    rows->estimate = [](const IndexPath&) { return 44.0; };
    // Rows are estimated at 44 but measure 60, so the offset must follow the row's measured place,
    // not its first estimate.
    rows->height = [](const IndexPath&) { return 60.0; };
    load();
    table->scrollToRowAtIndexPath({0, 40}, TableViewScrollPosition::Top, false);
    kit::testing::runUntilIdle();
    EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({0, 40}).minY());
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 40}).height(), 60);
}

TEST_F(Table, SeparatorsFollowTheTablesStyleColourAndInsets)
{
    rows->sections = {numberedRows(0, 3)};
    table->setSeparatorColor({1, 0, 0, 1});
    table->setSeparatorInset({0, 40, 0, 20});
    load();
    // Running until idle lets the table draw before the snapshot is taken.
    kit::testing::runUntilIdle();
    const Image picture = snapshot(*table);
    // y 43.8 lies just above the boundary at 44 between rows 0 and 1, where the separator is
    // drawn. The insets keep x 30 (before 40) and x 310 (past 300) clear, and y 20 falls inside a
    // row.
    EXPECT_EQ(at(picture, 100, 43.8), redPixel);
    EXPECT_NE(at(picture, 30, 43.8), redPixel); // inset on the left
    EXPECT_NE(at(picture, 310, 43.8), redPixel); // and on the right
    EXPECT_NE(at(picture, 100, 20), redPixel);
    // With separators switched off, the same spot is no longer red.
    table->setSeparatorStyle(TableViewCellSeparatorStyle::None);
    kit::testing::runUntilIdle();
    EXPECT_NE(at(snapshot(*table), 100, 43.8), redPixel);
}
