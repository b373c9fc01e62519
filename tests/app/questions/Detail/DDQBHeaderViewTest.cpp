/*
 * Tests for the question header. questionWith builds a TLQuestionModel from a base JSON object
 * overlaid with per-case fields. fill sets it on the header, which sits as the table's header
 * view, sizes it, lays it out and returns its height. The optional sections (details, picture grid
 * and crop line) must leave both their gap and their height at zero when absent. The total height
 * is checked as a sum of fixed margins and the measured frames.
 */
#include "app/questions/Detail/DDQBHeaderView.h"

#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/Library/Widget/FRImageBoxView.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/Find.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

namespace {

// update replaces top-level keys, so passing "asker" would swap the whole nested object; a
// non-object argument leaves the base unchanged.
std::shared_ptr<TLQuestionModel> questionWith(kit::Value fields)
{
    kit::Value json = {{"id", "77"}, {"content", "玉米叶子发黄是怎么回事"}, {"createtime", "1699990000"},
        {"replycount", "12"}, {"asker", {{"id", 31}, {"name", "老王"}}}};
    if (fields.is_object())
        json.update(fields);
    auto model = TLModel::modelOfClass<TLQuestionModel>(json);
    // A failed parse fails the test and prints the JSON, but the null model is still returned.
    EXPECT_TRUE(model) << json.dump();
    return model;
}

class QuestionHeaderTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        window->addSubview(table);
        // As the table's header, the view is measured at the table's 375-point width by
        // dd_sizeHeaderToFit.
        table->setTableHeaderView(header);
    }

    // Filled and sized to its layout at the table's width, as question detail does.
    double fill(const std::shared_ptr<TLQuestionModel>& model)
    {
        // The order matters: model, then size, then layout, so the frames read afterwards belong
        // to this model and not the previous one.
        header->setQuestionModel(model);
        UITableView::dd_sizeHeaderToFit(*table);
        header->layoutIfNeeded();
        return header->frame().height();
    }

    std::shared_ptr<kit::TableView> table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 375, 667});
    std::shared_ptr<DDQBHeaderView> header = DDQBHeaderView::initWithFrame({0, 0, 375, 667});
};

TEST_F(QuestionHeaderTest, DetailsPicturesAndCropTakeRoomOnlyWhenGiven)
{
    // Two lists, so one case can pair three thumbnails with two full pictures; with mismatched
    // counts the grid shows nothing.
    const kit::Value three = {"http://127.0.0.1:9/1.jpg", "http://127.0.0.1:9/2.jpg", "http://127.0.0.1:9/3.jpg"};
    const kit::Value two = {"http://127.0.0.1:9/1.jpg", "http://127.0.0.1:9/2.jpg"};
    struct Case {
        const char* name;
        kit::Value fields;
        bool details;
        int pictures;
        bool crop;
        const char* place;
    };
    const Case cases[] = {
        {"bare", {{"extra", ""}}, false, 0, false, "暂无位置信息"},
        {"details only", {{"extra", "前几天下过雨，下面的叶子先黄"}, {"district", "河南 郑州"}}, true, 0, false,
            "河南 郑州"},
        {"pictures only", {{"picThumbs", three}, {"picUrls", three}}, false, 3, false, "暂无位置信息"},
        {"thumbnails without their pictures", {{"picThumbs", three}, {"picUrls", two}}, false, 0, false,
            "暂无位置信息"},
        {"crop only", {{"crop", "玉米"}}, false, 0, true, "暂无位置信息"},
        {"everything",
            {{"extra", "叶尖先黄"}, {"picThumbs", two}, {"picUrls", two}, {"crop", "玉米"}, {"district", "山东 德州"}},
            true, 2, true, "山东 德州"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double height = fill(questionWith(c.fields));
        auto title = header->titleLabel();
        auto details = header->contentLabel();
        auto place = header->locationLabel();
        auto caption = header->flagCropLabel();
        EXPECT_EQ(place->text(), c.place);
        EXPECT_EQ(caption->isHidden(), !c.crop);
        EXPECT_EQ(caption->text(), c.crop ? "作物名称:" : "");
        EXPECT_EQ(header->cropNameLabel()->text(), c.crop ? "玉米" : "");
        // A present section sits 10 points below its neighbour and an absent one adds no gap, so
        // it collapses fully.
        EXPECT_EQ(details->frame().minY() - header->avatarView()->frame().maxY(), c.details ? 10 : 0);
        EXPECT_EQ(caption->frame().minY() - place->frame().maxY(), c.crop ? 10 : 0);
        auto grid = header->imageBoxView();
        EXPECT_EQ(grid->imageCount(), c.pictures);
        EXPECT_EQ(grid->frame().minY() - details->frame().maxY(), c.pictures ? 10 : 0);
        EXPECT_EQ(grid->frame().height() > 0, c.pictures > 0);

        // For example, "bare" gives 17 + title + 10 + 26 + 10 + place + 10 + 45, that is 118 plus
        // the title and place heights.
        const double expected = 17 + title->frame().height() + 10 + 26 +
            (c.details ? 10 + details->frame().height() : 0) + (c.pictures ? 10 + grid->frame().height() : 0) + 10 +
            place->frame().height() + (c.crop ? 10 + caption->frame().height() : 0) + 10 + 45;
        EXPECT_NEAR(height, expected, 0.01);
        // The place line always takes room, because without a district it shows placeholder text
        // instead.
        EXPECT_GT(place->frame().height(), 0);
    }
}

TEST_F(QuestionHeaderTest, ShowsTheQuestionItsAskerAndTheAnswerCount)
{
    auto model = questionWith({{"district", "河南 郑州"}});
    fill(model);
    EXPECT_EQ(header->questionModel(), model);
    EXPECT_EQ(header->titleLabel()->text(), "玉米叶子发黄是怎么回事");
    auto count = header->replyCountLabel();
    EXPECT_EQ(count->text(), "12个回答");
    // A height within one point of the font's line height means the count fits on one line.
    EXPECT_NEAR(count->frame().height(), count->font().lineHeight(), 1) << "on one line";
    EXPECT_EQ(header->timeLabel()->text(), "2023年11月15日");
    // The avatar takes its uid from the asker's id in the base JSON.
    EXPECT_EQ(*header->avatarView()->uid(), 31);
    // Found by what it says of itself, as a script taps it.
    EXPECT_EQ(kit::findViewByText(*window, "提问者头像"), header->avatarView());
}

TEST_F(QuestionHeaderTest, CropLineClosesWhenALaterQuestionHasNone)
{
    // The same header is refilled, so the crop line set by the first question must be cleared by
    // the second.
    const double withCrop = fill(questionWith({{"crop", "小麦"}}));
    const double without = fill(questionWith({}));
    EXPECT_TRUE(header->flagCropLabel()->isHidden());
    EXPECT_EQ(header->flagCropLabel()->text(), "");
    // The difference is the crop line's 10-point gap plus one line of the caption font.
    EXPECT_NEAR(withCrop - without, 10 + header->flagCropLabel()->font().lineHeight(), 1);
}

} // namespace
