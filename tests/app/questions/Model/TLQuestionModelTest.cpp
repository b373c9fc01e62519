/*
 * Tests TLQuestionModel: how loose JSON types are read, the district fallback, the date string
 * worked out from createtime, and the picture pairs that are built once and then cached.
 */
#include "app/questions/Model/TLQuestionModel.h"

#include <gtest/gtest.h>

#include "tests/support/ShanghaiTime.h"

namespace {

// Returns null when any field, nested ones included, fails to map.
std::shared_ptr<TLQuestionModel> question(const char* json)
{
    return TLModel::modelOfClass<TLQuestionModel>(kit::Value::parse(json));
}

} // namespace

TEST(TLQuestionModel, MapsAQuestionWithItsAsker)
{
    // Types are taken loosely. The string "1" and true read as true, 30.52 and the string "114.31"
    // are cut to the integers 30 and 114, "delete" maps to delete_, and the number 77 is read as
    // the asker's id.
    auto q = question(R"({
        "id": "3001", "content": "小麦叶子发黄怎么办", "extra": "最近下了几场雨", "createtime": "1765500000",
        "district": "河南省周口市", "good": 0, "hascn": "1", "hastj": true, "is_fav": false, "isfb": 1,
        "replycount": "4", "crop": "小麦", "lat": 30.52, "lon": "114.31", "delete": "0",
        "picThumbs": ["http://img.example/t1.jpg"], "picUrls": ["http://img.example/p1.jpg"],
        "asker": {"id": 77, "name": "老李"}, "item_type": 1})");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->content, "小麦叶子发黄怎么办");
    EXPECT_FALSE(q->good);
    EXPECT_TRUE(q->hascn);
    EXPECT_TRUE(q->isfb);
    EXPECT_EQ(q->lat, 30);
    EXPECT_EQ(q->lon, 114);
    EXPECT_EQ(q->delete_, "0");
    ASSERT_NE(q->asker, nullptr);
    EXPECT_EQ(q->asker->uid(), 77);
    EXPECT_EQ(q->item_type, 1);

    // Unlike a feed list, a single question is all or nothing: a null inside the asker or a null
    // lat makes the whole mapping fail.
    EXPECT_EQ(question(R"({"asker": {"loginDays": null}})"), nullptr);
    EXPECT_EQ(question(R"({"lat": null})"), nullptr);
}

TEST(TLQuestionModel, DistrictFallsBackWithoutStoringTheFallback)
{
    // An empty, missing, null or object district reads as the fallback, yet the archive stores "",
    // and a restored model shows the fallback again.
    for (const char* json : {R"({"district": ""})", R"({})", R"({"district": null})", R"({"district": {}})"}) {
        auto q = question(json);
        ASSERT_NE(q, nullptr) << json;
        EXPECT_EQ(q->district(), "暂无位置信息") << json;
        EXPECT_EQ(q->archive()["district"], "") << json;
        auto restored = TLModel::unarchive<TLQuestionModel>(q->archive());
        ASSERT_NE(restored, nullptr) << json;
        EXPECT_EQ(restored->district(), "暂无位置信息") << json;
    }
    EXPECT_EQ(question(R"({"district": "周口"})")->district(), "周口");
}

TEST(TLQuestionModel, CreationDateIsComputedAtEveryReading)
{
    // Assigning a new createtime changes the next result, so the string is never cached.
    auto q = question(R"({"createtime": "1765500000"})"); // 2025-12-12 08:40 in Shanghai
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->createTimeStr(), "2025年12月12日");
    q->createtime = std::to_string(static_cast<std::int64_t>(shanghaiTime(2024, 2, 29, 23, 59, 0)));
    EXPECT_EQ(q->createTimeStr(), "2024年02月29日");
}

// Pairs are made only when both lists have the same, non-zero length. Three thumbs against two
// urls gives none, and the two empty lists give none.
TEST(TLQuestionModel, PicturePairsAreMadeOnceWhenTheListsMatch)
{
    struct Case {
        const char* json;
        std::size_t pairs;
    } cases[] = {
        {R"({"picThumbs": ["t1", "t2", "t3"], "picUrls": ["u1", "u2"]})", 0},
        {R"({"picThumbs": [], "picUrls": []})", 0},
        {R"({})", 0},
        {R"({"picThumbs": ["t1", "t2", "t3"], "picUrls": ["u1", "u2", "u3"]})", 3},
    };
    for (const auto& c : cases) {
        auto q = question(c.json);
        ASSERT_NE(q, nullptr) << c.json;
        EXPECT_EQ(q->imageModelArray().size(), c.pairs) << c.json;
    }

    // The first call builds the pairs and keeps them. Later edits to the lists change nothing, and
    // the same shared pointers come back.
    auto q = question(cases[3].json);
    auto first = q->imageModelArray();
    ASSERT_EQ(first.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first[i]->thumbUrl, "t" + std::to_string(i + 1));
        EXPECT_EQ(first[i]->url, "u" + std::to_string(i + 1));
    }
    q->picThumbs = {"x"};
    q->picUrls = {"y"};
    const auto& later = q->imageModelArray();
    ASSERT_EQ(later.size(), 3u);
    EXPECT_EQ(later[0], first[0]); // the very same pairs
}

// width() and height() always give 80 whatever was mapped, while the archive keeps the stored 640
// and 480.
TEST(TLQuestionModel, PictureItemsReadAsEightyPointSquares)
{
    auto item = TLModel::modelOfClass<FRImageItemModel>(
        kit::Value::parse(R"({"width": 640, "height": 480, "url": "u", "thumbUrl": "t"})"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->width(), 80);
    EXPECT_EQ(item->height(), 80);
    EXPECT_EQ(item->archive()["width"], 640); // what was stored stays stored
    EXPECT_EQ(item->archive()["height"], 480);
}
