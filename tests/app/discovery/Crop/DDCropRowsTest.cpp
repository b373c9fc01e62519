/*
 * Tests the crop picker's two row widgets: the detail row, which shows a crop's name, thumbnail
 * and add button, and the menu row, which has a selection bar. A fixture puts a detail row in the
 * window at the picker's size and gives it a recording delegate, so taps on the add button can be
 * counted by crop key. The tests check that the button's visibility follows the crop's selected
 * mark only when the model is set again. They also check that a long name wraps to two lines and
 * keeps clear of the button, and that a reused row lays out each new name afresh.
 */
#include "app/discovery/Crop/DDCropDetailCell.h"
#include "app/discovery/Crop/DDCropMenuCell.h"

#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

namespace croprows {

// Stores the key of each crop the row asks to add, in order of the taps, so a test can compare the
// whole list to see whether a tap reached the delegate.
class AddRecorder : public DDCropDetailCellDelegate {
public:
    void cropDetailCell(DDCropDetailCell&, const std::shared_ptr<DDCrop>& crop) override { asked.push_back(crop->key); }
    std::vector<std::string> asked;
};

// Builds a crop with only key, name and thumbnail set. The placeholder test calls it without a
// thumbnail.
std::shared_ptr<DDCrop> cropNamed(const char* key, const char* name, const char* picThumb = "")
{
    auto crop = std::make_shared<DDCrop>();
    crop->key = key;
    crop->name = name;
    crop->picThumb = picThumb;
    return crop;
}

class DDCropRowsTest : public ScreenFixture {
protected:
    // A 99-point row in the window, as the picker's list gives it.
    std::shared_ptr<DDCropDetailCell> shownRow(const std::shared_ptr<DDCrop>& crop)
    {
        auto cell = std::make_shared<DDCropDetailCell>();
        cell->setFrame({0, 0, 272, 99});
        cell->setCropModel(crop);
        cell->setDelegate(recorder);
        window->addSubview(cell);
        // Lets layout and pending work finish, so the frames and images the tests read are final.
        kit::testing::runUntilIdle();
        return cell;
    }

    // One recorder per test, shared by every row that shownRow makes.
    std::shared_ptr<AddRecorder> recorder = std::make_shared<AddRecorder>();
};

TEST_F(DDCropRowsTest, TheAddButtonFollowsTheMarkAndAsksOnlyForUnchosenCrops)
{
    auto crop = cropNamed("3", "玉米");
    auto row = shownRow(crop);
    EXPECT_EQ(row->nameLabel()->text(), "玉米");
    EXPECT_FALSE(row->addBtn()->isHidden());
    kit::testing::tap(*row->addBtn());
    EXPECT_EQ(recorder->asked, (std::vector<std::string>{"3"}));

    crop->selected = true; // chosen elsewhere: the button still shows until the row is given the crop again
    // The button is still visible, yet this tap adds nothing to the list, so the row reads the
    // crop's mark when it is tapped, not only when it shows the button.
    kit::testing::tap(*row->addBtn());
    EXPECT_EQ(recorder->asked.size(), 1u);
    // Setting the model again makes the row read the mark again, and the button hides.
    row->setCropModel(crop);
    EXPECT_TRUE(row->addBtn()->isHidden());

    crop->selected = false;
    row->setCropModel(crop);
    EXPECT_FALSE(row->addBtn()->isHidden());
}

TEST_F(DDCropRowsTest, ACropWithoutPictureKeepsThePlaceholderAndALongNameStaysClearOfTheButton)
{
    auto row = shownRow(cropNamed("9", "一种名字特别特别长的经济作物新品种试验田专用"));
    EXPECT_EQ(row->cropImageView()->image(), UIImage::dd_placeHolderImg());
    const auto name = row->nameLabel()->frame();
    // The name label must end at least 10 points before the add button starts.
    EXPECT_LE(name.maxX(), row->addBtn()->frame().minX() - 10);
    // A height between 1.5 and 2.5 line heights means exactly two lines.
    EXPECT_GT(name.height(), row->nameLabel()->font().lineHeight() * 1.5) << "two lines";
    EXPECT_LT(name.height(), row->nameLabel()->font().lineHeight() * 2.5) << "never three";
}

// A row given another crop, as the list reuses its rows, lets the new name use the whole room up to
// the button, whatever name it showed before.
TEST_F(DDCropRowsTest, AReusedRowGivesTheNameTheWholeRoomBeforeTheButton)
{
    auto row = shownRow(cropNamed("3", "玉米"));
    // The row is narrowed after it was first shown, so each case below lays out at the narrower
    // width.
    row->setFrame({0, 0, 231, 99}); // the list on a 320-point phone
    const double line = row->nameLabel()->font().lineHeight();
    struct Case {
        const char* name;
        double lines;
    };
    // A two-line name sits between one-line names, so the label must shrink back after growing.
    const Case cases[] = {{"马铃薯", 1}, {"大白菜", 1}, {"一种名字特别特别长的经济作物", 2}, {"梨", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->setCropModel(cropNamed("5", c.name));
        // Forces layout, so the label's frame reflects the name just set.
        row->layoutIfNeeded();
        const auto name = row->nameLabel()->frame();
        // The tolerance is half a line: for the two-line case, the height must lie between 1.5 and
        // 2.5 line heights.
        EXPECT_NEAR(name.height(), c.lines * line, line / 2);
        EXPECT_LE(name.maxX(), row->addBtn()->frame().minX() - 10);
    }
}

TEST_F(DDCropRowsTest, OnlyTheSelectedMenuRowShowsItsBar)
{
    // These cells are never put in a window; setSelected alone is enough to toggle their bars.
    auto first = std::make_shared<DDCropMenuCell>();
    auto second = std::make_shared<DDCropMenuCell>();
    first->setSelected(true);
    EXPECT_FALSE(first->barView()->isHidden());
    EXPECT_TRUE(second->barView()->isHidden());
    first->setSelected(false);
    second->setSelected(true);
    EXPECT_TRUE(first->barView()->isHidden());
    EXPECT_FALSE(second->barView()->isHidden());
}

} // namespace croprows
