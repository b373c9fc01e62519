/*
 * Tests how a TableView reacts to touches through the shared TableFixture. Each test drives taps,
 * held fingers or swipes with the kit::testing helpers, then checks two things: what the fixture's
 * rows object recorded (selected, deselected, committed), and the table's own state. One fixture
 * holds a single long section for selection, highlighting and swipe-to-delete. The other holds six
 * titled sections, so the table shows a section index strip.
 */
#include "kit/ui/lists/TableView.h"

#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/ui/controls/Button.h"

#include "tests/kit/ui/TableFixture.h"

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::test;
namespace kt = kit::testing;

namespace {

struct TableTouches : ::testing::Test, TableFixture {
    TableTouches()
    {
        // One section of 30 rows, enough that the table can scroll. Rows are 44 points tall, so a
        // y of 44 * n + 20 lands inside row n.
        rows->sections = {numberedRows(0, 30)};
        load();
    }
    // Dereferences without a check, so tests must only ask for rows on screen; off-screen rows
    // give nullptr, as the scrolled-away test shows.
    TableViewCell& cell(int row) { return *table->cellForRowAtIndexPath({0, row}); }
    // Finds the delete button by its default text anywhere in the window; it returns nullptr once
    // the button is put away.
    std::shared_ptr<View> deleteButton() { return kt::findViewByText(*window, "删除"); }
};

} // namespace

TEST_F(TableTouches, ATapSelectsItsRowAndTheNextTapMovesTheSelection)
{
    kt::tap(cell(2));
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(cell(2).isSelected());
    EXPECT_FALSE(cell(2).isHighlighted());
    kt::tap(cell(4));
    EXPECT_EQ(rows->deselected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(rows->selected.back(), (IndexPath{0, 4}));
    EXPECT_FALSE(cell(2).isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 4}));

    // Deselecting by code tells nobody; the row shows unselected.
    table->deselectRowAtIndexPath({0, 4}, true);
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
    EXPECT_FALSE(cell(4).isSelected());
    EXPECT_EQ(rows->deselected.size(), 1u);
}

TEST_F(TableTouches, ARowIsHighlightedWhileTheFingerRestsAndADragSelectsNothing)
{
    // y = 152 falls in row 3 (132 to 176), so that row highlights while the finger rests.
    Finger finger(*window, {100, 44 * 3 + 20});
    EXPECT_TRUE(cell(3).isHighlighted());
    // Four 30-point moves upward, with time advanced between them, make a 120-point drag. That
    // scrolls the content and cancels the highlight, so the lift selects nothing.
    for (int step = 1; step <= 4; ++step) {
        RunLoop::main().advance(0.02);
        finger.moveTo({100, 44 * 3 + 20 - 30.0 * step});
    }
    finger.up();
    kt::runUntilIdle();
    EXPECT_GT(table->contentOffset().y, 0);
    EXPECT_FALSE(cell(3).isHighlighted());
    EXPECT_TRUE(rows->selected.empty());
}

TEST_F(TableTouches, ASelectedRowScrolledAwayAndBackIsStillSelected)
{
    kt::tap(cell(1));
    // At offset 600, row 1 (44 to 88) is off screen, so its cell is gone and may be reused for
    // another row.
    scrollTo(600);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), nullptr);
    for (auto& shownCell : table->visibleCells())
        EXPECT_FALSE(shownCell->isSelected()); // a reused cell does not carry the mark
    scrollTo(0);
    EXPECT_TRUE(cell(1).isSelected());
}

TEST_F(TableTouches, NoSelectionWhenTheTableAllowsNone)
{
    table->setAllowsSelection(false);
    kt::tap(cell(2));
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_FALSE(cell(2).isSelected());
}

TEST_F(TableTouches, SwipingLeftOnAnEditableRowShowsTheDeleteButtonWhichCommitsTheDeletion)
{
    rows->editable = [](const IndexPath& p) { return p.row != 0; };
    rows->deleteOnCommit = true;
    // A leftward swipe from x = 250 to 100 inside row 2 (88 to 132); row 0 is the only row the
    // data source refuses to edit.
    kt::swipe(*window, {250, 44 * 2 + 20}, {100, 44 * 2 + 22});
    auto button = deleteButton();
    ASSERT_NE(button, nullptr);
    // The button's centre, converted into table coordinates, must fall inside row 2's frame.
    EXPECT_TRUE(cell(2).frame().contains(button->convertPoint(button->bounds().center(), table.get())));
    EXPECT_LT(cell(2).contentView()->frame().minX(), 0); // the row moved aside for it
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), (IndexPath{0, 2}));

    kt::tap(*button);
    EXPECT_EQ(rows->committed, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(deleteButton(), nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);
    // After the deletion, row index 2 holds the row that was index 3 before.
    EXPECT_EQ(shown({0, 2}), "Row 0.3"); // the rows below moved up
    EXPECT_EQ(cell(2).frame().minY(), 88);
    EXPECT_EQ(cell(2).contentView()->frame().minX(), 0);

    // A row the data source keeps has no button, nor does a swipe to the right.
    kt::swipe(*window, {250, 20}, {100, 22});
    EXPECT_EQ(deleteButton(), nullptr);
    kt::swipe(*window, {100, 44 * 4 + 20}, {250, 44 * 4 + 20});
    EXPECT_EQ(deleteButton(), nullptr);
}

TEST_F(TableTouches, ATapElsewhereOnlyPutsTheDeleteButtonAway)
{
    rows->editable = [](const IndexPath&) { return true; };
    kt::swipe(*window, {250, 44 * 5 + 20}, {100, 44 * 5 + 20});
    ASSERT_NE(deleteButton(), nullptr);
    // While the button shows, the first tap only dismisses it; only the second tap on the same row
    // selects.
    kt::tap(cell(1));
    EXPECT_EQ(deleteButton(), nullptr);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(rows->committed.empty());
    kt::tap(cell(1));
    EXPECT_EQ(rows->selected.size(), 1u);
}

TEST_F(TableTouches, TheDeleteButtonTakesTheDelegatesTitle)
{
    // Overrides the delegate's title, so the button shows this text and not the default.
    struct Titled : TextRows {
        std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) override { return "移除"; }
    };
    auto titled = std::make_shared<Titled>();
    titled->sections = rows->sections;
    titled->editable = [](const IndexPath&) { return true; };
    // Both roles go to the new object and the table reloads, so the swipe consults its title.
    table->setDataSource(titled);
    table->setDelegate(titled);
    load();
    kt::swipe(*window, {250, 20}, {100, 20});
    EXPECT_NE(kt::findViewByText(*window, "移除"), nullptr);
    EXPECT_EQ(deleteButton(), nullptr);
}

namespace {

struct IndexedTable : ::testing::Test, TableFixture {
    IndexedTable()
    {
        // Six sections, A to F, each with a header of 22 points and five rows, so each section
        // spans 22 + 5 * 44 = 242 points.
        for (int s = 0; s < 6; ++s) {
            rows->sections.push_back(numberedRows(s, 5));
            rows->headerTitles.push_back(std::string(1, char('A' + s)));
            rows->indexTitles.push_back(std::string(1, char('A' + s)));
        }
        load();
    }
    // The centre of an index title's row, in the window.
    Point title(int index) const
    {
        View& strip = *table->sectionIndexView();
        // Titles are 14 points tall and centred in the strip. With a strip 480 high, top = (480 -
        // 84) / 2 = 198, and title 2's centre is at 198 + 28 + 7 = 233.
        const double top = (strip.bounds().height() - 14.0 * 6) / 2;
        return strip.convertPoint({strip.bounds().width() / 2, top + 14.0 * index + 7}, nullptr);
    }
};

} // namespace

TEST_F(IndexedTable, TouchingATitleScrollsToItsSection)
{
    View* strip = table->sectionIndexView();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->frame().maxX(), 320);
    EXPECT_EQ(strip->frame().height(), 480);
    const double section = 22 + 5 * 44;
    kt::tap(*window, title(2));
    // Title 2 scrolls to the start of section 2: 2 * 242 = 484.
    EXPECT_EQ(table->contentOffset().y, 2 * section);
    kt::tap(*window, title(1));
    EXPECT_EQ(table->contentOffset().y, section);
    EXPECT_TRUE(rows->selected.empty());
    // The strip stays at the right edge of what shows.
    EXPECT_EQ(strip->frame().minY(), table->contentOffset().y);
}

TEST_F(IndexedTable, DraggingDownTheStripFollowsTheFingerInsteadOfScrolling)
{
    // Starting on the strip, the drag jumps section by section. It does not scroll the content
    // with the finger.
    Finger finger(*window, title(0));
    EXPECT_EQ(table->contentOffset().y, 0);
    for (int i = 1; i <= 3; ++i) {
        RunLoop::main().advance(0.02);
        finger.moveTo(title(i));
        EXPECT_EQ(table->contentOffset().y, i * (22 + 5 * 44)) << "at title " << i;
    }
    finger.up();
}

TEST_F(IndexedTable, TheDataSourceChoosesTheSectionOfATitle)
{
    // Title 1 maps to section 4 (offset 4 * 242 = 968). Every other title maps to 99, beyond the
    // six sections.
    rows->sectionForIndex = [](int index) { return index == 1 ? 4 : 99; };
    kt::tap(*window, title(1));
    EXPECT_EQ(table->contentOffset().y, 4 * (22 + 5 * 44));
    kt::tap(*window, title(0)); // no such section: nothing moves
    EXPECT_EQ(table->contentOffset().y, 4 * (22 + 5 * 44));
}

// The rows span the table, but what they show (accessory included) ends where the strip begins.
TEST_F(IndexedTable, RowsKeepTheirContentClearOfTheStrip)
{
    // Collects each visible content view's right edge in window coordinates, while checking that
    // the cell itself keeps the full 320 width.
    auto rightEdges = [&] {
        std::vector<double> edges;
        for (const IndexPath& path : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(path);
            EXPECT_EQ(cell->frame().width(), 320);
            edges.push_back(cell->contentView()->convertRect(cell->contentView()->bounds(), nullptr).maxX());
        }
        return edges;
    };
    const double stripLeft = 320 - table->sectionIndexView()->frame().width();
    ASSERT_LT(stripLeft, 320);
    for (double edge : rightEdges())
        EXPECT_EQ(edge, stripLeft);

    auto cell = table->cellForRowAtIndexPath({0, 0});
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // Relies on the accessory being the cell's last subview after layout.
    const View& accessory = *cell->subviews().back();
    EXPECT_EQ(accessory.convertRect(accessory.bounds(), nullptr).maxX(), stripLeft);
    // Reset so the cell leaves this test without the indicator.
    cell->setAccessoryType(TableViewCellAccessoryType::None);

    // With no titles, reloading removes the strip, and content runs to the table's right edge
    // again.
    rows->indexTitles.clear();
    load();
    for (double edge : rightEdges())
        EXPECT_EQ(edge, 320);
}

TEST_F(IndexedTable, NoTitlesNoStrip)
{
    rows->indexTitles.clear();
    load();
    EXPECT_EQ(table->sectionIndexView(), nullptr);
}
