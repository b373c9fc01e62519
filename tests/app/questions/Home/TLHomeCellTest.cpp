/*
 * Tests the home feed row (TLHomeCell) and the activity row by filling them from models built out
 * of JSON, laying them out at their fitted height and checking the views they expose. feedQuestion
 * merges per-case fields into a complete question record. FeedRowTest keeps one row in the fixture
 * window and reuses it for every case, so each loop also checks that a reused row drops what the
 * previous model showed. Geometry checks convert frames into the row's coordinates. The
 * picture-tap test finds the opened viewer among the shown windows.
 */
#include "app/questions/Home/TLHomeCell.h"

#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "app/questions/Home/TLHomeActivityCell.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/PageControl.h"
#include "tests/support/ScreenFixture.h"

#include <vector>

namespace {

// Default layout width; the fixed offsets asserted in EmptyDetailsKeepTheGapsAroundThem are
// measured against it.
constexpr double kFeedRowWidth = 375;

std::shared_ptr<TLQuestionModel> feedQuestion(kit::Value fields)
{
    // A complete question record; a case passes only the fields it varies.
    kit::Value json = {{"item_type", 1}, {"id", "30032"}, {"content", "早稻叶片上出现褐色梭形病斑"},
        {"extra", "田里一半的稻子都这样"}, {"district", "湖南省 长沙市"}, {"replycount", "2"},
        {"createtime", "1700000000"}};
    // update replaces the keys present in fields and keeps the rest, so {"extra", ""} empties only
    // the details.
    json.update(fields);
    auto model = TLModel::modelOfClass<TLQuestionModel>(json);
    // A failed mapping fails the test with the JSON printed, but the null model is still returned
    // to the caller.
    EXPECT_TRUE(model) << json.dump();
    return model;
}

// The viewer a picture tap opened: the browser in the front-most shown window at the alert level.
ZDGroupPhotoBrowser* shownGroupBrowser()
{
    // Windows are walked from the end of the list, so the last listed shown alert-level window
    // that holds a browser wins; null when no window qualifies.
    const auto windows = kit::Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (kit::Window* shown = *it; !shown->isHidden() && shown->windowLevel() == kit::WindowLevelAlert)
            for (const auto& view : shown->subviews())
                if (auto* browser = dynamic_cast<ZDGroupPhotoBrowser*>(view.get()))
                    return browser;
    return nullptr;
}

class FeedRowTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The row sits in a shown window, so layout and simulated taps run in a real hierarchy.
        window->addSubview(cell);
    }

    // Lays the row out at its fitted height, as the feed does.
    double layOut(kit::TableViewCell& row, double width = kFeedRowWidth)
    {
        // The first pass at a provisional height of 44 lets constraints settle label widths before
        // the content view is measured at width. The second frame uses the fitted height, and
        // every frame the tests read comes from that second layout.
        row.setFrame({0, 0, width, 44});
        row.layoutIfNeeded();
        const double height = kit::systemLayoutSizeFittingSize(*row.contentView(), width).height;
        row.setFrame({0, 0, width, height});
        row.layoutIfNeeded();
        return height;
    }

    // Sets the model on the shared row and lays it out; returns the fitted height.
    double fill(const std::shared_ptr<TLQuestionModel>& model, double width = kFeedRowWidth)
    {
        cell->setModel(model);
        return layOut(*cell, width);
    }

    std::vector<kit::ImagePtr> icons() const
    {
        std::vector<kit::ImagePtr> images;
        // One entry per icon slot in slot order; an empty slot yields a null image, which the
        // expected vectors spell out.
        for (const auto& slot : cell->imageIconArr())
            images.push_back(slot->image());
        return images;
    }

    static kit::Rect frameIn(const kit::View& view, const kit::View& other)
    {
        // Maps view's bounds into other's space, so nested labels and the picture compare in row
        // coordinates.
        return view.convertRect(view.bounds(), &other);
    }

    // Shared by all cases of a test, so later cases run on a row that already showed earlier data.
    std::shared_ptr<TLHomeCell> cell = std::make_shared<TLHomeCell>(kit::TableViewCellStyle::Default, "Cell");
};

TEST_F(FeedRowTest, PictureAndMarkFollowTheThumbnails)
{
    // For example, one thumbnail gives the placeholder picture but no mark; two or more give both;
    // none gives neither.
    struct Case {
        kit::Value thumbs;
        bool picture;
        bool mark;
    } cases[] = {
        {kit::Value::array(), false, false},
        {{"http://127.0.0.1:1/t1.jpg"}, true, false},
        {{"http://127.0.0.1:1/t1.jpg", "http://127.0.0.1:1/t2.jpg"}, true, true},
        {{"http://127.0.0.1:1/t1.jpg", "http://127.0.0.1:1/t2.jpg", "http://127.0.0.1:1/t3.jpg"}, true, true},
    };
    for (const auto& c : cases) {
        fill(feedQuestion({{"picThumbs", c.thumbs}}));
        auto picture = cell->imageBtn();
        // Until the thumbnail arrives the shared grey square stands in for it.
        EXPECT_EQ(picture->image(), c.picture ? TLHomeCell::placeHolderImage() : nullptr) << c.thumbs.dump();
        EXPECT_EQ(!cell->moreImageIconView()->isHidden(), c.mark) << c.thumbs.dump();
        // Without thumbnails the picture collapses to zero width instead of keeping its side.
        EXPECT_EQ(picture->frame().width(), c.picture ? TLHomeCell::kPictureSide : 0) << c.thumbs.dump();
    }
}

TEST_F(FeedRowTest, FlagsFillTheIconSlotsFromTheFirstInTheirOrder)
{
    const auto recommend = TLHomeCell::recommednImage();
    const auto accept = TLHomeCell::acceptImage();
    const auto hot = TLHomeCell::hotImage();
    // Without this guard, null flag images would compare equal to the null slots and hide a wrong
    // order.
    ASSERT_TRUE(recommend && accept && hot);
    struct Case {
        bool good, hascn, hastj;
        // Set flags fill slots from slot 0 in the order good, hascn, hastj, and unused slots stay
        // null; e.g. only hastj puts the hot image in slot 0.
        std::vector<kit::ImagePtr> slots;
    } cases[] = {
        {true, true, true, {recommend, accept, hot}},
        {false, true, true, {accept, hot, nullptr}},
        {false, false, true, {hot, nullptr, nullptr}},
        {true, false, true, {recommend, hot, nullptr}},
        // A reused row that showed three icons shows none for a question without flags.
        {false, false, false, {nullptr, nullptr, nullptr}},
    };
    for (const auto& c : cases) {
        fill(feedQuestion({{"good", c.good}, {"hascn", c.hascn}, {"hastj", c.hastj}}));
        EXPECT_EQ(icons(), c.slots) << c.good << c.hascn << c.hastj;
    }
}

TEST_F(FeedRowTest, AnswerCountAndPlaceHaveFallbacks)
{
    // Empty and null answer counts both show "0"; empty and null districts both show the fallback
    // place text.
    struct Case {
        kit::Value fields;
        const char* count;
        const char* place;
    } cases[] = {
        {{{"replycount", "12"}, {"district", "山东省 寿光市"}}, "12", "山东省 寿光市"},
        {{{"replycount", ""}, {"district", ""}}, "0", "暂无位置信息"},
        {{{"replycount", nullptr}, {"district", nullptr}}, "0", "暂无位置信息"},
    };
    for (const auto& c : cases) {
        auto question = feedQuestion(c.fields);
        fill(question);
        EXPECT_EQ(cell->replyNumLabel()->text(), c.count) << c.fields.dump();
        EXPECT_EQ(cell->locationLabel()->text(), c.place) << c.fields.dump();
        // The row keeps the very model object it was given, not a copy.
        EXPECT_EQ(cell->model(), question);
    }
}

TEST_F(FeedRowTest, EmptyDetailsKeepTheGapsAroundThem)
{
    // Both empty and filled details must keep the 10-point gaps, so an empty details label still
    // takes part in the vertical chain.
    for (const char* extra : {"", "田里一半的稻子都这样"}) {
        fill(feedQuestion({{"extra", extra}}));
        const auto title = frameIn(*cell->contentLabel(), *cell);
        const auto details = frameIn(*cell->subtitleLabel(), *cell);
        const auto place = frameIn(*cell->locationLabel(), *cell);
        EXPECT_DOUBLE_EQ(details.minY(), title.maxY() + 10) << extra;
        EXPECT_DOUBLE_EQ(place.minY(), details.maxY() + 10) << extra;
        // 4 is the card's inset from the row top, 14 the title's inset inside the card.
        EXPECT_DOUBLE_EQ(title.minY(), 4 + 14) << extra;
        // 7 is the card's inset from the row's left edge, 10 the title's inset inside the card.
        EXPECT_DOUBLE_EQ(title.minX(), 7 + 10) << extra;
        // The picture's right edge sits 10 inside the card, which is 7 inside the row.
        EXPECT_DOUBLE_EQ(frameIn(*cell->imageBtn(), *cell).maxX(), kFeedRowWidth - 17) << extra;
    }
}

// Long texts are cut 10 points before the picture on every phone, in a reused row too; without a
// thumbnail the picture takes no room at the card's inner edge.
TEST_F(FeedRowTest, LongTextsStayInsideTheCardOnEveryWidth)
{
    struct Case {
        double width;
        kit::Value thumbs;
    };
    // 320, 375 and 414 cover narrow to wide rows, with and without a picture; on the shared row
    // each case also follows a differently sized one.
    const Case cases[] = {
        {320, kit::Value::array()},
        {320, {"http://127.0.0.1:1/t1.jpg"}},
        {375, {"http://127.0.0.1:1/t1.jpg"}},
        {414, kit::Value::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.thumbs.dump());
        fill(feedQuestion({{"content", "苹果树枝干上长了红褐色的溃烂斑，一按就软，刮开有酒糟味"},
                 {"extra", "树龄八年，红富士，病斑有酒糟味，去年冬天刮过一次，今年春天又冒出来了，该怎么治"},
                 {"picThumbs", c.thumbs}}),
            c.width);
        const auto picture = frameIn(*cell->imageBtn(), *cell);
        // The text column must stop 10 points before the picture. With no thumbnail the picture is
        // zero wide at width - 17, so text may reach width - 27; e.g. 320 gives 293.
        const double textEnd = picture.minX() - 10;
        EXPECT_DOUBLE_EQ(picture.maxX(), c.width - 17);
        EXPECT_DOUBLE_EQ(picture.width(), c.thumbs.empty() ? 0 : TLHomeCell::kPictureSide);
        for (const auto& label : {cell->contentLabel(), cell->subtitleLabel()}) {
            // The 1e-6 slack absorbs float rounding; the width check below shows long texts are
            // cut rather than squeezed to nothing.
            EXPECT_LE(frameIn(*label, *cell).maxX(), textEnd + 1e-6) << label->text();
            EXPECT_GT(frameIn(*label, *cell).width(), c.width / 2) << label->text();
        }
    }
}

TEST_F(FeedRowTest, HeightIsTheTallerColumnPlusTheBarAndTheCardInsets)
{
    // Two lines of details make the text column the taller one; the bar and insets add 42 + 8.
    const double height = fill(feedQuestion(
        {{"extra", std::string(60, 'x') + " " + std::string(60, 'y')}, {"picThumbs", {"http://127.0.0.1:1/t1.jpg"}}}));
    const auto title = frameIn(*cell->contentLabel(), *cell);
    const auto place = frameIn(*cell->locationLabel(), *cell);
    // The row's height is the location label's bottom, 13 below it, the bar and a 4-point bottom
    // inset.
    EXPECT_DOUBLE_EQ(height, place.maxY() + 13 + TLHomeCell::kBarHeight + 4);
    EXPECT_EQ(cell->subtitleLabel()->numberOfLines(), 2u);
    // The title-to-place gap exceeds both 10-point gaps plus one details line, so the second line
    // really takes room.
    EXPECT_GT(place.minY() - title.maxY(), 20 + cell->subtitleLabel()->font().lineHeight());
}

TEST_F(FeedRowTest, APictureTapOpensEveryFullSizePictureOnTheFirstPage)
{
    auto question = feedQuestion(
        {{"picThumbs", {"http://127.0.0.1:1/t1.jpg", "http://127.0.0.1:1/t2.jpg", "http://127.0.0.1:1/t3.jpg"}},
            {"picUrls", {"http://127.0.0.1:1/p1.jpg", "http://127.0.0.1:1/p2.jpg", "http://127.0.0.1:1/p3.jpg"}}});
    fill(question);
    // Three thumbnails and three full-size URLs: the browser must list all three, start on page 0,
    // and use the tapped picture as start view and the shared placeholder.
    kit::testing::tap(*cell->imageBtn());
    auto* browser = shownGroupBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 3u);
    EXPECT_EQ(browser->pageControl().currentPage(), 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(browser->photos()[i]->url, question->picUrls[i]);
        EXPECT_EQ(browser->photos()[i]->startView, cell->imageBtn());
        EXPECT_EQ(browser->photos()[i]->holderImage, TLHomeCell::placeHolderImage());
    }
    // Removing the browser and settling means the later null check sees only a browser the second
    // tap would open.
    browser->remove();
    settle();

    // A thumbnail with no full-size URLs shows a picture, but tapping it opens nothing.
    fill(feedQuestion({{"picThumbs", {"http://127.0.0.1:1/t1.jpg"}}, {"picUrls", kit::Value::array()}}));
    kit::testing::tap(*cell->imageBtn());
    EXPECT_EQ(shownGroupBrowser(), nullptr);
}

TEST_F(FeedRowTest, AnActivityShowsItsTextsThePlaceholderAndAlwaysTheMark)
{
    // A separate activity row, added alongside the shared question row.
    auto row = std::make_shared<TLHomeActivityCell>(kit::TableViewCellStyle::Default, "AcitvityCell");
    window->addSubview(row);
    struct Case {
        kit::Value thumbs;
    } cases[] = {{kit::Value::array()}, {{"http://127.0.0.1:1/a1.jpg"}}};
    for (const auto& c : cases) {
        auto activity = TLModel::modelOfClass<TLHomeActivityModel>({{"item_type", 2}, {"title", "春耕备耕专家直播"},
            {"description", "专家在线答疑"}, {"picThumbs", c.thumbs}});
        ASSERT_NE(activity, nullptr);
        row->setActivityModel(activity);
        const double height = layOut(*row);
        EXPECT_EQ(row->activityModel(), activity);
        EXPECT_EQ(row->contentLabel()->text(), "春耕备耕专家直播");
        EXPECT_EQ(row->subtitleLabel()->text(), "专家在线答疑");
        // The activity placeholder shows whether or not thumbnails exist, and the mark always
        // shows.
        EXPECT_EQ(row->imageBtn()->image(), TLHomeActivityCell::placeHolderImage()) << c.thumbs.dump();
        EXPECT_FALSE(row->moreImageIconView()->isHidden());
        // The picture's column (14 + 58 + 14) is the taller: 4 + 86 + 42 + 4.
        EXPECT_DOUBLE_EQ(height, 136) << c.thumbs.dump();
    }
    // The two row types use different placeholder images.
    EXPECT_NE(TLHomeActivityCell::placeHolderImage(), TLHomeCell::placeHolderImage());
}

} // namespace
