/*
 * Lays out the search screen's rows at a 375-point width and checks their heights and frames
 * against the margins the cells use. fill sizes a cell the way a list does: a provisional 44-point
 * frame, then the content view's fitting height at that width, then a second layout at that
 * height, so label frames read afterwards are final. item maps fields into a result item and
 * prints the fields if mapping fails. Question rows are checked when reused across items, the user
 * row for avatar placement, and title rows for fixed padding.
 */
#include "app/discovery/Search/TLSearchQuestionCell.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/discovery/Search/TLSearchTitleCells.h"
#include "app/discovery/Search/TLSearchUserCell.h"

#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

namespace searchrows {

constexpr double kRowWidth = 375;

class SearchRowsTest : public ScreenFixture {
protected:
    // Lays the row out at its own height at the list's width, as a list does, and answers that height.
    double fill(kit::TableViewCell& cell)
    {
        // The cell is added to the window only on the first fill, so later fills of the same cell
        // reuse it.
        if (!cell.superview())
            window->addSubview(cell.shared_from_this());
        // The 44-point frame only gives the width before measuring; the height is replaced two
        // lines down.
        cell.setFrame({0, 0, kRowWidth, 44});
        cell.layoutIfNeeded();
        // The height comes from the content view's constraints at kRowWidth. For a question with
        // both texts it is expected to be 15 + title + 10 + subtitle + 15.
        const double height = kit::systemLayoutSizeFittingSize(*cell.contentView(), kRowWidth).height;
        cell.setFrame({0, 0, kRowWidth, height});
        cell.layoutIfNeeded();
        return height;
    }

    static std::shared_ptr<TLSearchResultItemModel> item(kit::Value fields)
    {
        auto model = TLModel::modelOfClass<TLSearchResultItemModel>(fields);
        // The dumped fields name the failing input in the test output.
        EXPECT_TRUE(model) << fields.dump();
        return model;
    }
};

TEST_F(SearchRowsTest, QuestionRowLeavesNoGapUnderAMissingSecondText)
{
    auto cell = std::make_shared<TLSearchQuestionCell>(kit::TableViewCellStyle::Default, "qCell");
    auto withExtra = item({{"id", "7"}, {"content", "<qem>玉米</qem>叶子发黄"}, {"extra", "下面的叶子先黄"}});
    cell->setItemModel(*withExtra);
    const double withHeight = fill(*cell);
    EXPECT_EQ(cell->titleLabel()->attributedText(), withExtra->attrContent());
    EXPECT_EQ(cell->subTitleLabel()->attributedText(), withExtra->attrExtra());
    const double title = cell->titleLabel()->frame().height();
    const double subtitle = cell->subTitleLabel()->frame().height();
    EXPECT_GT(title, 0);
    EXPECT_GT(subtitle, 0);
    // The row has 15-point top and bottom margins and a 10-point gap between the two labels.
    EXPECT_DOUBLE_EQ(withHeight, 15 + title + 10 + subtitle + 15);

    // The same row reused for an item without a second text.
    cell->setItemModel(*item({{"id", "8"}, {"content", "玉米倒伏"}}));
    const double withoutHeight = fill(*cell);
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
    EXPECT_DOUBLE_EQ(withoutHeight, 15 + cell->titleLabel()->frame().height() + 15);
}

TEST_F(SearchRowsTest, QuestionRowWrapsALongSecondText)
{
    auto cell = std::make_shared<TLSearchQuestionCell>(kit::TableViewCellStyle::Default, "qCell");
    cell->setItemModel(*item({{"id", "7"}, {"content", "玉米"}, {"extra", "短"}}));
    const double oneLine = fill(*cell);
    cell->setItemModel(*item({{"id", "7"}, {"content", "玉米"},
        {"extra", "下面的叶子先黄，上面的叶子还是绿的，叶脉之间出现黄色条纹，浇水以后也不见好转，是不是缺什么肥料"}}));
    // The long extra must wrap to at least one more line, so the row grows by more than 10 points.
    EXPECT_GT(fill(*cell), oneLine + 10);
}

TEST_F(SearchRowsTest, UserRowShowsTheUserButItsAvatarOpensNothing)
{
    auto cell = std::make_shared<TLSearchUserCell>(kit::TableViewCellStyle::Default, "uCell");
    auto user = TLModel::modelOfClass<DDUser>({{"id", "31"}, {"name", "老<qem>张</qem>"}});
    cell->setItemModel(user);
    fill(*cell);
    EXPECT_EQ(cell->itemModel(), user);
    EXPECT_EQ(cell->nameLabel()->attributedText(), user->attributeName());
    // The avatar is given no uid.
    EXPECT_EQ(cell->avatarView()->uid(), nullptr);
    // Without a thumbnail the default avatar shows at once.
    EXPECT_TRUE(cell->avatarView()->avatarBtn()->currentImage());
    const kit::Rect avatar = cell->avatarView()->frame();
    // The 28 by 28 avatar sits 17 points from the left edge, and the name starts 10 points to its
    // right.
    EXPECT_EQ(avatar.size, (kit::Size{28, 28}));
    EXPECT_DOUBLE_EQ(avatar.minX(), 17);
    EXPECT_DOUBLE_EQ(cell->nameLabel()->frame().minX(), avatar.maxX() + 10);
}

TEST_F(SearchRowsTest, TitleRowsHaveOneHeightWhateverTheirTitle)
{
    auto header = std::make_shared<TLSearchHeaderCell>(kit::TableViewCellStyle::Default, "headerCell");
    header->setTitle("问题");
    const double questions = fill(*header);
    header->setTitle("用户");
    EXPECT_DOUBLE_EQ(fill(*header), questions);
    // Headers pad their title by 15 points above and below, whatever the title's text.
    EXPECT_DOUBLE_EQ(questions, 15 + header->titleLabel()->frame().height() + 15);
    // Header rows show no selection.
    EXPECT_EQ(header->selectionStyle(), kit::TableViewCellSelectionStyle::None);

    auto footer = std::make_shared<TLSearchFooterCell>(kit::TableViewCellStyle::Default, "footerCell");
    footer->setTitle("查看所有问题");
    const double footerHeight = fill(*footer);
    EXPECT_EQ(footer->titleLabel()->text(), "查看所有问题");
    // The footer adds 8 points below the same padding.
    EXPECT_DOUBLE_EQ(footerHeight, 15 + footer->titleLabel()->frame().height() + 15 + 8);
}

} // namespace searchrows
