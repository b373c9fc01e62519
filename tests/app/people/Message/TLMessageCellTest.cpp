#include "app/people/Message/TLMessageCell.h"

#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/people/Message/TLMessageItemModel.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

namespace {

constexpr double kMessageRowWidth = 375;

class TLMessageCellTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        window->addSubview(cell);
    }

    // Fills the row and lays it out at its fitted height, as the message list does.
    double fill(const std::shared_ptr<TLMessageItemModel>& message)
    {
        cell->setModel(message);
        cell->setFrame({0, 0, kMessageRowWidth, 44});
        cell->layoutIfNeeded();
        const double height = kit::systemLayoutSizeFittingSize(*cell->contentView(), kMessageRowWidth).height;
        cell->setFrame({0, 0, kMessageRowWidth, height});
        cell->layoutIfNeeded();
        return height;
    }

    static std::shared_ptr<TLMessageItemModel> message(const kit::Value& fields)
    {
        auto model = TLModel::modelOfClass<TLMessageItemModel>(fields);
        EXPECT_TRUE(model) << fields.dump();
        return model;
    }

    // The height of one line of the label's font.
    static double lineHeight(const kit::Label& label)
    {
        kit::TextStyle style;
        style.font = label.font();
        return kit::measureTextBox(kit::AttributedString("玉"), style, kMessageRowWidth).height;
    }

    std::shared_ptr<TLMessageCell> cell = std::make_shared<TLMessageCell>(kit::TableViewCellStyle::Default, "Cell");
};

TEST_F(TLMessageCellTest, ShowsTheKindTheQuestionAndTheMessage)
{
    auto record =
        message({{"type", 101}, {"typeTitle", "新回答"}, {"title", "玉米叶子发黄"}, {"content", "专家回答了你的问题"}});
    fill(record);
    EXPECT_EQ(cell->model(), record);
    EXPECT_EQ(cell->titleLabel()->text(), "新回答");
    EXPECT_EQ(cell->questionTitleLabel()->text(), "玉米叶子发黄");
    EXPECT_EQ(cell->questionContentLabel()->text(), "专家回答了你的问题");
    EXPECT_EQ(cell->headerIconView()->avatarBtn()->backgroundImageForState(kit::ControlState::Normal),
        TLMessageItemModel::answerImage());
    EXPECT_FALSE(cell->headerIconView()->isUserInteractionEnabled()) << "a tap on the icon selects the row";

    // The card: the icon 17 in and 22 down, the kind's title beside it on the same middle line.
    auto icon = cell->headerIconView();
    const kit::Rect iconFrame = icon->convertRect(icon->bounds(), cell.get());
    EXPECT_EQ(iconFrame, (kit::Rect{17, 22, 28, 28}));
    auto title = cell->titleLabel();
    const kit::Rect titleFrame = title->convertRect(title->bounds(), cell.get());
    EXPECT_DOUBLE_EQ(titleFrame.midY(), iconFrame.midY());
    EXPECT_DOUBLE_EQ(titleFrame.minX(), iconFrame.maxX() + 10);

    // A record that lacks its texts leaves the labels empty, also where another record was shown.
    auto bare = message({{"type", 110}});
    fill(bare);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->questionTitleLabel()->text(), "");
    EXPECT_EQ(cell->questionContentLabel()->text(), "");
    EXPECT_EQ(cell->headerIconView()->avatarBtn()->backgroundImageForState(kit::ControlState::Normal),
        TLMessageItemModel::alertImage());
}

TEST_F(TLMessageCellTest, LongTextsAreCutAndTheHeightFollowsTheMessage)
{
    const std::string longLine(40, 'x');
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "叶片背面出现白色霉层，";
    const double oneLine = fill(message({{"typeTitle", "提醒"}, {"title", "苹果"}, {"content", "短"}}));
    const double cut = fill(message({{"typeTitle", longLine + longLine}, {"title", longText}, {"content", longText}}));

    auto content = cell->questionContentLabel();
    EXPECT_EQ(content->numberOfLines(), 2);
    EXPECT_EQ(cell->questionTitleLabel()->numberOfLines(), 1);
    EXPECT_EQ(cell->titleLabel()->numberOfLines(), 1);
    // Two lines of message, not the dozen the text would take: one line more than a short message.
    EXPECT_NEAR(cut - oneLine, lineHeight(*content), 1.5);
    EXPECT_LE(content->frame().height(), 2 * lineHeight(*content) + 1);
    EXPECT_LE(cell->titleLabel()->convertRect(cell->titleLabel()->bounds(), cell.get()).maxX(), kMessageRowWidth - 17);
    // The card's insets take 9 above and 1 below; 17 under the message text.
    EXPECT_NEAR(cut, content->convertRect(content->bounds(), cell.get()).maxY() + 17, 1);
}

} // namespace
