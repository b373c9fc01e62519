/*
 * Renders a three-row table, one row for each separator cell kind registered under an identifier,
 * then snapshots it and checks the top, bottom and middle pixel rows of each row against the
 * separator and background colours. The table's own separators are switched off, so any line in
 * the picture comes from the cells. Everything is laid out and drawn with runUntilIdle, on the
 * manual clock, before the snapshot is taken.
 */
#include "app/Library/Widget/TLSepCell.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/lists/TableView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace {

constexpr double rowHeight = 10;
constexpr kit::Pixel separator{0xD8, 0xD8, 0xD8, 255};
constexpr kit::Pixel background{0xEE, 0xEE, 0xEE, 255};

// A table of the three kinds of separator row, one after the other, without the table's own lines.
class Rows : public kit::TableViewDataSource {
public:
    int numberOfRowsInSection(kit::TableView&, int) override { return 3; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(
        kit::TableView& table, const kit::IndexPath& path) override
    {
        // The kind order matches the rows: row 0 is "top", row 1 "both", row 2 "bottom". Since
        // numberOfRowsInSection returns 3, path.row only ever indexes 0 to 2.
        static const char* kinds[] = {"top", "both", "bottom"};
        return table.dequeueReusableCellWithIdentifier(kinds[path.row], path);
    }
};

} // namespace

TEST(TLSepCell, EachKindDrawsHairlinesOnlyWhereGroupsMeet)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 320, 480});
    table->setRowHeight(rowHeight);
    // Without this, the table would draw lines of its own between rows, and the checks could not
    // tell them from the cells' hairlines.
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->registerClass([] { return TLTopSepCell::cell(); }, "top");
    table->registerClass([] { return TLSepCell::cell(); }, "both");
    table->registerClass([] { return TLBottomSepCell::cell(); }, "bottom");
    auto rows = std::make_shared<Rows>();
    table->setDataSource(rows);
    window->addSubview(table);
    window->makeKeyAndVisible();
    table->reloadData();
    kit::testing::runUntilIdle();

    const kit::Image shot = kit::snapshot(*table);
    // The snapshot is in pixels while the layout is in points, so every point position is
    // multiplied by the scale.
    const int scale = int(shot.scale());
    struct Row {
        const char* what;
        bool top, bottom;
    };
    const Row expected[] = {
        {"top of a group", false, true}, {"between groups", true, true}, {"below a group", true, false}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(expected[row].what);
        EXPECT_EQ(table->cellForRowAtIndexPath({0, row})->selectionStyle(), kit::TableViewCellSelectionStyle::None);
        // y0 is the first pixel row of a table row and y1 its last. For example, row 1 at scale 2
        // gives y0 = 20 and y1 = 39, with the middle checked at 29.
        const int y0 = int(row * rowHeight) * scale, y1 = int((row + 1) * rowHeight) * scale - 1;
        // The left edge, the middle and the right edge are checked, so a hairline must span the
        // full width of the row.
        for (int x : {0, 160 * scale, 320 * scale - 1}) {
            EXPECT_EQ(shot.pixel(x, y0), expected[row].top ? separator : background) << x;
            EXPECT_EQ(shot.pixel(x, y1), expected[row].bottom ? separator : background) << x;
            EXPECT_EQ(shot.pixel(x, (y0 + y1) / 2), background) << x;
        }
    }
}
