/*
 * Tests for the answer row. answerWith builds a TLReplyModel from a base reply overlaid with
 * per-case fields. fill sets it on the cell and lays the cell out at its fitted height, as a list
 * would. The tests check that the optional picture, area and tag rows collapse when empty, and
 * that the three count buttons show the right titles, selection and touch handling. They also
 * check that the buttons split the strip in thirds, that agree and disagree reach the delegate,
 * and that refilling a reused cell leaves nothing of the previous answer. Frames are compared in
 * contentView coordinates through frameIn.
 */
#include "app/questions/Detail/DDQBcell.h"

#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/questions/Model/TLReplyModel.h"
#include "app/resources/DDImages.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

#include <vector>

namespace {

// Shared by fill and by the expected button centres.
constexpr double kRowWidth = 375;

std::shared_ptr<TLReplyModel> answerWith(kit::Value fields)
{
    // Counts are strings except talkcount, which is a number; a case that passes "replier"
    // replaces the whole replier object, so fields it omits, such as portraitUrl, are dropped.
    kit::Value json = {{"id", "501"}, {"qid", "77"}, {"content", "先看看叶子背面有没有虫"}, {"replytime", "1699990000"},
        {"zancount", "12"}, {"disapproval", "0"}, {"talkcount", 5},
        {"replier", {{"id", "31"}, {"name", "老张"}, {"portraitUrl", ""}}}};
    if (fields.is_object())
        json.update(fields);
    auto model = TLModel::modelOfClass<TLReplyModel>(json);
    EXPECT_TRUE(model) << json.dump();
    return model;
}

// Stores raw pointers to the cell and button so tests can check that the cell passes itself and
// its own buttons.
struct RowDelegateLog : DDQBCellDelegate {
    struct Call {
        std::string kind;
        DDQBcell* cell;
        std::shared_ptr<TLReplyModel> model;
        DDButton* button;
    };
    void qbCellDigWithReplyModel(DDQBcell& cell, const std::shared_ptr<TLReplyModel>& model, DDButton& button) override
    {
        calls.push_back({"dig", &cell, model, &button});
    }
    void qbCellUndigWithReplyModel(
        DDQBcell& cell, const std::shared_ptr<TLReplyModel>& model, DDButton& button) override
    {
        calls.push_back({"undig", &cell, model, &button});
    }
    std::vector<Call> calls;
};

class AnswerRowTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        window->addSubview(cell);
    }

    // Fills the row and lays it out at its own height, as a list does.
    double fill(const std::shared_ptr<TLReplyModel>& model)
    {
        cell->setModel(model);
        // A first layout at a placeholder height of 44 gives subviews their width so text can wrap
        // before measuring.
        cell->setFrame({0, 0, kRowWidth, 44});
        cell->layoutIfNeeded();
        // The contentView is measured at the row width, and the cell is then laid out again at
        // that height so the frames read afterwards match the final size.
        const double height = kit::systemLayoutSizeFittingSize(*cell->contentView(), kRowWidth).height;
        cell->setFrame({0, 0, kRowWidth, height});
        cell->layoutIfNeeded();
        return height;
    }

    // Converts the view's own bounds into other's coordinate space so that nested subviews can be
    // compared on one axis.
    static kit::Rect frameIn(const kit::View& view, const kit::View& other)
    {
        return view.convertRect(view.bounds(), &other);
    }

    std::shared_ptr<DDQBcell> cell = std::make_shared<DDQBcell>(kit::TableViewCellStyle::Default, "Cell");
};

TEST_F(AnswerRowTest, PictureAreaAndTagsTakeRoomOnlyWhenPresent)
{
    const auto recommend = DDImages::imageNamed("qb_tag_recommend");
    const auto hot = DDImages::imageNamed("qb_tag_hot");
    struct Case {
        const char* name;
        kit::Value fields;
        bool picture;
        bool area;
        kit::ImagePtr tagA;
        kit::ImagePtr tagB;
    };
    // istuijian 1 gives the hot tag; recommended "1" gives the recommend tag, which takes slot A
    // and pushes hot into slot B.
    const Case cases[] = {
        {"bare", {{"recommended", "0"}, {"istuijian", 0}}, false, false, nullptr, nullptr},
        {"hot only", {{"recommended", "0"}, {"istuijian", 1}}, false, false, hot, nullptr},
        {"recommended only", {{"recommended", "1"}}, false, false, recommend, nullptr},
        {"recommended and hot", {{"recommended", "1"}, {"istuijian", 1}}, false, false, recommend, hot},
        {"picture and area",
            {{"picThumbs", {"http://127.0.0.1:9/t1.jpg", "http://127.0.0.1:9/t2.jpg"}},
                {"replier", {{"id", "31"}, {"name", "老张"}, {"area", "河南 郑州"}}}},
            true, true, nullptr, nullptr},
    };
    // The row has two separators of this thickness, both counted in the expected height.
    const double hairline = UIImage::dd_hairline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = answerWith(c.fields);
        const double height = fill(model);
        const kit::View& content = *cell->contentView();
        auto picture = cell->qImageView();
        auto area = cell->locationLabel();
        auto text = frameIn(*cell->contentLabel(), content);

        EXPECT_EQ(picture->image() != nullptr, c.picture);
        EXPECT_EQ(picture->frame().height(), c.picture ? 80 : 0);
        // The picture area is fixed at 80 points when shown and sits 10 points below the text;
        // otherwise both are zero.
        EXPECT_EQ(frameIn(*picture, content).minY() - text.maxY(), c.picture ? 10 : 0);
        EXPECT_EQ(cell->locationIcon()->isHidden(), !c.area);
        EXPECT_EQ(area->text(), c.area ? "河南 郑州" : "");
        EXPECT_EQ(frameIn(*area, content).minY() - frameIn(*picture, content).maxY(), c.area ? 10 : 0);
        EXPECT_EQ(cell->tagViewA()->image(), c.tagA);
        EXPECT_EQ(cell->tagViewB()->image(), c.tagB);
        // The tag row's height is taken from slot A's image, since slot A is filled whenever any
        // tag is.
        const double tagHeight = c.tagA ? c.tagA->size().height : 0;
        EXPECT_EQ(frameIn(*cell->tagViewA(), content).minY() - frameIn(*area, content).maxY(), c.tagA ? 10 : 0);

        // For "bare": 10 + 28 + 10 + 10 + 10 + 40 + 8 = 116, plus two hairlines and the text
        // height.
        const double expected = 10 + 28 + 10 + hairline + 10 + text.height() + (c.picture ? 10 + 80 : 0) +
            (c.area ? 10 + area->frame().height() : 0) + (c.tagA ? 10 + tagHeight : 0) + 10 + hairline + 40 + 8;
        EXPECT_NEAR(height, expected, 0.01);
    }
}

TEST_F(AnswerRowTest, ReusedRowKeepsNothingOfTheAnswerBefore)
{
    // The first answer sets every optional part and the agreed state, so the second, bare fill
    // shows what a reused row must reset.
    fill(
        answerWith({{"recommended", "1"}, {"istuijian", 1}, {"haszan", 1}, {"picThumbs", {"http://127.0.0.1:9/t1.jpg"}},
            {"replier", {{"id", "31"}, {"name", "老张"}, {"area", "河南"}}}}));
    auto bare = answerWith({{"replier", {{"id", "45"}, {"name", "小李"}}}});
    fill(bare);
    EXPECT_EQ(cell->tagViewA()->image(), nullptr);
    EXPECT_EQ(cell->tagViewB()->image(), nullptr);
    EXPECT_EQ(cell->qImageView()->image(), nullptr);
    EXPECT_EQ(cell->qImageView()->frame().height(), 0);
    EXPECT_TRUE(cell->locationIcon()->isHidden());
    EXPECT_FALSE(cell->digBtn()->isSelected());
    // The agreed answer before locked the buttons, and this one must unlock them.
    EXPECT_TRUE(cell->digBtn()->isUserInteractionEnabled());
    EXPECT_EQ(cell->model(), bare);
    EXPECT_EQ(*cell->avatarView()->uid(), 45);
    EXPECT_NE(findOnScreen("小李"), nullptr);
}

TEST_F(AnswerRowTest, ReusedRowFitsALongerAreaOnOneLine)
{
    // Going from a one-character area to a longer one checks that the label is re-measured rather
    // than kept at its old width.
    fill(answerWith({{"replier", {{"id", "31"}, {"area", "豫"}}}}));
    fill(answerWith({{"replier", {{"id", "32"}, {"area", "河南省 郑州市 中牟县"}}}}));
    auto area = cell->locationLabel();
    EXPECT_NEAR(area->frame().height(), area->font().lineHeight(), 1);
}

TEST_F(AnswerRowTest, CountButtonsShowTheCountsAndLockOnceDecided)
{
    struct Case {
        const char* name;
        kit::Value fields;
        const char* dig;
        const char* undig;
        const char* reask;
        bool digSelected;
        bool undigSelected;
        bool takeTouches;
    };
    // Titles are two spaces, the label, two spaces and the count in parentheses; null counts show
    // (0); haszan or hasdisapproval selects its button and locks both.
    const Case cases[] = {
        {"undecided", {}, "  同意  (12)", "  不同意  (0)", "  追问  (5)", false, false, true},
        {"agreed", {{"haszan", 1}, {"zancount", "8"}}, "  同意  (8)", "  不同意  (0)", "  追问  (5)", true, false,
            false},
        {"disagreed", {{"hasdisapproval", 1}, {"disapproval", "3"}}, "  同意  (12)", "  不同意  (3)", "  追问  (5)",
            false, true, false},
        {"counts missing", {{"zancount", nullptr}, {"disapproval", nullptr}, {"talkcount", nullptr}}, "  同意  (0)",
            "  不同意  (0)", "  追问  (0)", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(answerWith(c.fields));
        auto dig = cell->digBtn();
        auto undig = cell->undigBtn();
        auto reask = cell->reaskBtn();
        EXPECT_EQ(dig->titleForState(kit::ControlState::Normal), c.dig);
        EXPECT_EQ(undig->titleForState(kit::ControlState::Normal), c.undig);
        EXPECT_EQ(reask->titleForState(kit::ControlState::Normal), c.reask);
        EXPECT_EQ(dig->isSelected(), c.digSelected);
        EXPECT_EQ(undig->isSelected(), c.undigSelected);
        // The agree image follows selection, switching between qb_digH and qb_dig.
        EXPECT_EQ(dig->currentImage(), DDImages::imageNamed(c.digSelected ? "qb_digH" : "qb_dig"));
        EXPECT_EQ(dig->isUserInteractionEnabled(), c.takeTouches);
        EXPECT_EQ(undig->isUserInteractionEnabled(), c.takeTouches);
        // The follow-up button never takes touches, whatever the answer's state.
        EXPECT_FALSE(reask->isUserInteractionEnabled());
    }
}

TEST_F(AnswerRowTest, ButtonsSplitTheStripInThirds)
{
    fill(answerWith({}));
    const kit::View& content = *cell->contentView();
    // At 375 points wide, the centres are 62.5, 187.5 and 312.5, and each width is about 124.9.
    const double centres[] = {kRowWidth / 6, kRowWidth / 2, kRowWidth * 5 / 6};
    int i = 0;
    for (const auto& button : {cell->digBtn(), cell->undigBtn(), cell->reaskBtn()}) {
        const kit::Rect frame = frameIn(*button, content);
        EXPECT_NEAR(frame.midX(), centres[i++], 0.5);
        EXPECT_NEAR(frame.width(), kRowWidth * 0.333, 0.5);
    }
}

TEST_F(AnswerRowTest, AgreeAndDisagreeReachOnlyALiveDelegate)
{
    auto model = answerWith({});
    fill(model);
    auto log = std::make_shared<RowDelegateLog>();
    cell->setDelegate(log);
    kit::testing::tap(*cell->digBtn());
    kit::testing::tap(*cell->undigBtn());
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_EQ(log->calls[0].kind, "dig");
    EXPECT_EQ(log->calls[0].cell, cell.get());
    EXPECT_EQ(log->calls[0].model, model);
    EXPECT_EQ(log->calls[0].button, cell->digBtn().get());
    EXPECT_EQ(log->calls[1].kind, "undig");
    EXPECT_EQ(log->calls[1].button, cell->undigBtn().get());
    // Tapping only reports to the delegate; the model's haszan stays 0.
    EXPECT_EQ(model->haszan, 0) << "the row changes nothing itself";

    // With haszan 1 the buttons take no touches, so this tap adds no call and the count stays at
    // 2.
    fill(answerWith({{"haszan", 1}}));
    kit::testing::tap(*cell->digBtn());
    EXPECT_EQ(log->calls.size(), 2u) << "a decided answer's buttons take no touches";
}

} // namespace
