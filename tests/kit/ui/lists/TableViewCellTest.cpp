/*
 * Checks where a table cell's built-in styles place their labels and image, how an accessory
 * narrows the content view, when the selected background shows, and that cells are prepared before
 * reuse. cellOf makes a 320 by 60 cell of a given style, fills its labels and lays it out, so each
 * style check can read frames at once. The reuse test uses TableFixture, registers a MarkedCell
 * factory that keeps every cell it makes, and scrolls far enough for cells to be reused.
 */
#include "kit/ui/lists/TableViewCell.h"

#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

#include "tests/kit/ui/TableFixture.h"

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::test;

namespace {

std::shared_ptr<TableViewCell> cellOf(TableViewCellStyle style, const std::string& text, const std::string& detail)
{
    auto cell = std::make_shared<TableViewCell>(style, "Cell");
    cell->setFrame({0, 0, 320, 60});
    cell->textLabel()->setText(text);
    // The Default style has no detail label, so the detail text is set only when one exists.
    if (auto label = cell->detailTextLabel())
        label->setText(detail);
    // The frames are computed here, so callers can read them without another layout pass.
    cell->layoutIfNeeded();
    return cell;
}

} // namespace

TEST(TableViewCell, TheStandardStylesPlaceTextAndDetail)
{
    auto plain = cellOf(TableViewCellStyle::Default, "标题", "");
    EXPECT_EQ(plain->detailTextLabel(), nullptr);
    // A 15-point margin on each side leaves 320 - 30 = 290 for the text.
    EXPECT_EQ(plain->textLabel()->frame(), (Rect{15, 0, 290, 60}));

    auto subtitle = cellOf(TableViewCellStyle::Subtitle, "标题", "说明");
    const Rect text = subtitle->textLabel()->frame(), detail = subtitle->detailTextLabel()->frame();
    EXPECT_EQ(text.minX(), 15);
    EXPECT_EQ(detail.minX(), 15);
    EXPECT_EQ(detail.minY(), text.maxY()); // under the text, the pair centred in the row
    // The detail begins where the text ends, and the space above the pair matches the space below
    // it to within half a point.
    EXPECT_NEAR(text.minY(), 60 - detail.maxY(), 0.5);

    auto value = cellOf(TableViewCellStyle::Value1, "标题", "说明");
    EXPECT_EQ(value->detailTextLabel()->frame().maxX(), 305); // right-aligned at the margin
    EXPECT_LE(value->textLabel()->frame().maxX(), value->detailTextLabel()->frame().minX());

    // An image goes first and pushes the text along.
    auto pictured = cellOf(TableViewCellStyle::Default, "标题", "");
    // The 40 by 40 image with a third argument of 2 is laid out at 20 by 20 points, centred down
    // the row at (60 - 20) / 2 = 20. The text starts at 15 + 20 + 15 = 50.
    pictured->imageView()->setImage(std::make_shared<Image>(40, 40, 2));
    // The layout is marked stale so that layoutIfNeeded runs again and takes the new image into
    // account.
    pictured->setNeedsLayout();
    pictured->layoutIfNeeded();
    EXPECT_EQ(pictured->imageView()->frame(), (Rect{15, 20, 20, 20}));
    EXPECT_EQ(pictured->textLabel()->frame().minX(), 50);
}

TEST(TableViewCell, AnAccessoryNarrowsTheContent)
{
    auto cell = cellOf(TableViewCellStyle::Default, "标题", "");
    for (auto type : {TableViewCellAccessoryType::DisclosureIndicator, TableViewCellAccessoryType::Checkmark}) {
        cell->setAccessoryType(type);
        cell->layoutIfNeeded();
        // Both accessory types take accessoryWidth off the content view; setting None restores the
        // full 320.
        EXPECT_EQ(cell->contentView()->frame().width(), 320 - TableViewCell::accessoryWidth);
    }
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().width(), 320);
}

TEST(TableViewCell, TheSelectedBackgroundShowsWhileHighlightedOrSelectedUnlessSwitchedOff)
{
    auto cell = cellOf(TableViewCellStyle::Default, "标题", "");
    auto custom = std::make_shared<View>();
    cell->setSelectedBackgroundView(custom);
    // A picture deep in the content takes its highlighted look with the row.
    auto holder = std::make_shared<View>();
    auto picture = std::make_shared<ImageView>();
    holder->addSubview(picture);
    cell->contentView()->addSubview(holder);
    struct Case {
        TableViewCellSelectionStyle style;
        bool highlighted, selected, shows;
    };
    const Case cases[] = {
        {TableViewCellSelectionStyle::Default, false, false, false},
        {TableViewCellSelectionStyle::Default, true, false, true},
        {TableViewCellSelectionStyle::Default, false, true, true},
        {TableViewCellSelectionStyle::None, true, true, false},
    };
    for (const Case& c : cases) {
        cell->setSelectionStyle(c.style);
        cell->setHighlighted(c.highlighted);
        cell->setSelected(c.selected);
        cell->layoutIfNeeded();
        // The background counts as showing only if it is in the cell and not hidden; either
        // condition alone fails.
        const bool shows = custom->superview() == cell.get() && !custom->isHidden();
        EXPECT_EQ(shows, c.shows) << c.highlighted << c.selected;
        // The image view sits two levels down in the content, yet its highlight follows whether
        // the background shows, including with selection style None.
        EXPECT_EQ(picture->isHighlighted(), c.shows) << c.highlighted << c.selected;
        if (shows) {
            EXPECT_EQ(custom->frame(), cell->bounds());
            // As the first subview, the background is drawn behind the content view.
            EXPECT_EQ(cell->subviews().front(), custom); // behind the content
        }
    }
}

namespace {

// Forgets its row's mark when reused, as a subclass should.
struct MarkedCell : TableViewCell {
    using TableViewCell::TableViewCell;
    // Counts the calls to prepareForReuse, so the test can show that reuse took place.
    int reused = 0;
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        ++reused;
        // Clearing the accessory stops a reused cell from carrying row 0's checkmark to another
        // row.
        setAccessoryType(TableViewCellAccessoryType::None);
    }
};

struct Reuse : ::testing::Test, TableFixture {};

} // namespace

TEST_F(Reuse, ACellIsPreparedBeforeItShowsAnotherRow)
{
    std::vector<std::shared_ptr<MarkedCell>> made;
    table->registerClass(
        [&] {
            // Every cell made is kept here, so the test can add up the reuse counts afterwards.
            made.push_back(std::make_shared<MarkedCell>());
            return made.back();
        },
        "Cell");
    rows->sections = {numberedRows(0, 40)};
    load();
    // Row 0 is marked and then scrolled 20 rows (880 points) away, so its cell must be reused for
    // another row. The visible cells then show no checkmark.
    table->cellForRowAtIndexPath({0, 0})->setAccessoryType(TableViewCellAccessoryType::Checkmark);
    scrollTo(44 * 20);
    int reused = 0;
    for (auto& cell : made)
        reused += cell->reused;
    EXPECT_GT(reused, 0);
    for (auto& cell : table->visibleCells())
        EXPECT_EQ(cell->accessoryType(), TableViewCellAccessoryType::None);
    for (auto& cell : table->visibleCells())
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    // An identifier never registered gives no cell.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Other"), nullptr);
}
