/*
 * Tests how DDHomeModel reads one page of the home feed. Each entry of "list" becomes a
 * TLQuestionModel or a TLHomeActivityModel according to its item_type, and an entry that cannot be
 * mapped is dropped while the rest of the page survives. The stored form is checked by archiving,
 * dumping to text, parsing and unarchiving, which must give back every field, including cell sizes
 * set after mapping. The tests also check that copy() is deep and that lastCreatetime() gives the
 * paging cursor.
 */
#include "app/questions/Model/DDHomeModel.h"

#include <gtest/gtest.h>

#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/RunLoop.h"

namespace {

// Parses the text and maps it as a whole page; the tests treat a null result as a failed mapping.
std::shared_ptr<DDHomeModel> page(const char* json)
{
    return TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(json));
}

} // namespace

TEST(DDHomeModel, EntriesAreMappedByTheirKind)
{
    // A kind of 1 gives a question and a kind of 2 gives an activity, and the string "2" counts as
    // 2. Kind 3 and a missing kind are dropped, so four entries leave two, in their original
    // order.
    auto home = page(R"({"has_crops": 1, "list": [
        {"item_type": 1, "id": "q1", "content": "苹果树烂根"},
        {"item_type": 3, "id": "x"},
        {"item_type": "2", "id": "a1", "title": "春耕节", "description": "领取种子"},
        {"id": "no kind"}]})");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->has_crops);
    ASSERT_EQ(home->list.size(), 2u);
    auto q = std::dynamic_pointer_cast<TLQuestionModel>(home->list[0]);
    auto a = std::dynamic_pointer_cast<TLHomeActivityModel>(home->list[1]);
    ASSERT_TRUE(q && a);
    EXPECT_EQ(q->id, "q1");
    EXPECT_EQ(q->item_type, 1);
    // The activity reads "description" into descriptionStr. It writes that name back in its JSON
    // form, but its archive uses the field's own name.
    EXPECT_EQ(a->descriptionStr, "领取种子");
    EXPECT_EQ(a->item_type, 2);
    EXPECT_EQ(a->JSONDictionaryFromModel()["description"], "领取种子");
    EXPECT_EQ(a->archive()["descriptionStr"], "领取种子");
}

TEST(DDHomeModel, EntriesThatCannotBeMappedAreLeftOut)
{
    // Entries are kept or dropped one by one. A question with a null lat, a null kind, a bare
    // string and a question whose asker has a null field are all dropped, so seven entries leave
    // q1, a1 and q3.
    auto home = page(R"({"list": [
        {"item_type": 1, "id": "q1"},
        {"item_type": 1, "id": "bad", "lat": null},
        {"item_type": 2, "id": "a1", "publisher": {"name": "站方"}},
        {"item_type": null},
        "text",
        {"item_type": 1, "id": "q2", "asker": {"followed": null}},
        {"item_type": 1, "id": "q3"}]})");
    ASSERT_NE(home, nullptr);
    std::vector<std::string> kept;
    for (const auto& item : home->list) {
        if (auto q = std::dynamic_pointer_cast<TLQuestionModel>(item))
            kept.push_back(q->id);
        else if (auto a = std::dynamic_pointer_cast<TLHomeActivityModel>(item))
            kept.push_back(a->id);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"q1", "a1", "q3"}));

    // A missing, null, empty or non-array list still gives a page, and that page has no entries.
    for (const char* json : {R"({})", R"({"list": null})", R"({"list": []})", R"({"list": "x"})"}) {
        auto empty = page(json);
        ASSERT_NE(empty, nullptr) << json;
        EXPECT_TRUE(empty->list.empty()) << json;
    }
}

TEST(DDHomeModel, TheStoredFeedRestoresEveryItemAsItWas)
{
    auto home = page(R"({"list": [
        {"item_type": 1, "id": "q1", "content": "葡萄裂果", "createtime": "1765500000", "district": "",
         "picThumbs": ["t1", "t2"], "picUrls": ["u1", "u2"], "asker": {"id": "5", "sex": 1}},
        {"item_type": 2, "id": "a1", "title": "领种子", "picThumbs": ["p"], "pics": [{"k": 1}]}]})");
    ASSERT_NE(home, nullptr);
    auto q = std::static_pointer_cast<TLQuestionModel>(home->list[0]);
    // Cell sizes are set by layout after mapping, yet they must still survive the archive.
    q->cellHeight = 132.5;
    q->cellWidth = 375;
    home->list[1]->cellHeight = 88;
    home->list[1]->cellWidth = 320;
    EXPECT_EQ(q->district(), "暂无位置信息");
    ASSERT_EQ(q->imageModelArray().size(), 2u);

    // The archive goes through text and back, as it does when it is stored.
    auto restored = TLModel::unarchive<DDHomeModel>(kit::Value::parse(home->archive().dump()));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->isEqual(*home));
    ASSERT_EQ(restored->list.size(), 2u);
    auto rq = std::dynamic_pointer_cast<TLQuestionModel>(restored->list[0]);
    auto ra = std::dynamic_pointer_cast<TLHomeActivityModel>(restored->list[1]);
    ASSERT_TRUE(rq && ra);
    EXPECT_EQ(rq->cellHeight, 132.5);
    EXPECT_EQ(ra->cellHeight, 88);
    EXPECT_EQ(rq->cellWidth, 375) << "the width the height holds for";
    EXPECT_EQ(ra->cellWidth, 320);
    // The empty district is stored as it came, and the fallback exists only when the field is
    // read.
    EXPECT_EQ(rq->archive()["district"], "");
    EXPECT_EQ(rq->district(), "暂无位置信息");
    ASSERT_EQ(rq->imageModelArray().size(), 2u);
    EXPECT_EQ(rq->imageModelArray()[1]->url, "u2");
    EXPECT_EQ(rq->createTimeStr(), "2025年12月12日");
    EXPECT_EQ(rq->asker->sexStr(), "男");
    EXPECT_EQ(ra->pics[0]["k"], 1);

    // The copy handed to a background writer shares nothing with the list the screen keeps changing.
    auto snapshot = std::static_pointer_cast<DDHomeModel>(home->copy());
    // Changing the original after copy() leaves the snapshot at 132.5, so the list items are
    // copied and not shared.
    q->cellHeight = 1;
    EXPECT_EQ(snapshot->list[0]->cellHeight, 132.5);
}

TEST(DDHomeModel, TheNextPageCursorIsTheLastKnownCreationTime)
{
    struct Case {
        const char* json;
        const char* cursor;
    } cases[] = {
        {R"({"list": [{"item_type": 1, "createtime": "200"}, {"item_type": 1, "createtime": "100"}]})", "100"},
        {R"({"list": [{"item_type": 1, "createtime": "200"}, {"item_type": 2, "title": "活动"}]})", "200"},
        {R"({"list": [{"item_type": 1, "createtime": "200"}, {"item_type": 1}, {"item_type": 2}]})", "200"},
        {R"({"list": [{"item_type": 2}, {"item_type": 1, "createtime": ""}]})", ""},
        {R"({"list": []})", ""},
    };
    // The cursor is the createtime of the last question. Activities and questions without a
    // createtime are passed over, so 200 followed by an activity gives "200". An empty list gives
    // "".
    for (const auto& c : cases) {
        auto home = page(c.json);
        ASSERT_NE(home, nullptr) << c.json;
        EXPECT_EQ(home->lastCreatetime(), c.cursor) << c.json;
    }
}
