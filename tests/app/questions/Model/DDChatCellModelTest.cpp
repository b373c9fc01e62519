/*
 * Checks that DDChatCellModel and DDChatExtModel compare, copy and archive by value. row() and
 * card() each build one fully set value. expectEveryFieldCounts changes a single field at a time
 * and requires the result to differ from the plain value and to come back equal from copy() and
 * from an archive round trip. It also requires the JSON dictionary to stay an empty object.
 */
#include "app/questions/Model/DDChatCellModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/questions/Model/DDChatExtModel.h"

namespace {

// Only info, pic, type and rate are set here; the other card fields are left as constructed.
std::shared_ptr<DDChatExtModel> card()
{
    auto wiki = std::make_shared<DDChatExtModel>();
    wiki->info = "玉米螟防治";
    wiki->pic = "http://img/w.jpg";
    wiki->type = 2;
    wiki->rate = 4.5;
    return wiki;
}

// The row carries the card, so a change inside the card must also show up in the row's equality.
std::shared_ptr<DDChatCellModel> row()
{
    auto row = std::make_shared<DDChatCellModel>();
    row->content = "叶子发黄怎么办";
    row->avatar = "http://img/a.jpg";
    row->uid = "11";
    row->uName = "老王";
    row->wiki = card();
    return row;
}

// A row and a card differ from the plain one in any single field, and copy and archive keep each.
template <class M>
void expectEveryFieldCounts(const std::function<std::shared_ptr<M>()>& make,
    const std::vector<std::pair<const char*, std::function<void(M&)>>>& changes)
{
    const auto plain = make();
    // Two separately built values must be equal, or every inequality below would prove nothing.
    EXPECT_TRUE(plain->isEqual(*make()));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        auto changed = make();
        change(*changed);
        EXPECT_FALSE(changed->isEqual(*plain));
        EXPECT_TRUE(changed->copy()->isEqual(*changed));
        auto restored = TLModel::unarchive<M>(changed->archive());
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(restored->isEqual(*changed));
        // Each changed value must still produce an empty JSON object.
        EXPECT_EQ(changed->JSONDictionaryFromModel(), kit::Value::object()); // nothing goes to JSON
    }
}

} // namespace

TEST(DDChatCellModel, EveryValueFieldCountsForEqualityCopyAndArchive)
{
    using R = DDChatCellModel;
    expectEveryFieldCounts<R>(row,
        {
            {"type", [](R& r) { r.type = R::Picture; }},
            {"content", [](R& r) { r.content = "叶子发白"; }},
            {"imgUrl", [](R& r) { r.imgUrl = "http://img/t.jpg"; }},
            {"fullSizeImgUrl", [](R& r) { r.fullSizeImgUrl = "http://img/f.jpg"; }},
            {"no wiki", [](R& r) { r.wiki = nullptr; }},
            {"wiki's field", [](R& r) { r.wiki->name = "病害"; }},
            {"avatar", [](R& r) { r.avatar = ""; }},
            {"opposite", [](R& r) { r.opposite = true; }},
            {"sending", [](R& r) { r.sending = true; }},
            {"sendFailed", [](R& r) { r.sendFailed = true; }},
            {"isTmp", [](R& r) { r.isTmp = true; }},
            {"uid as a number", [](R& r) { r.uid = 11; }},
            {"uName", [](R& r) { r.uName = "农技员"; }},
            {"anonymity", [](R& r) { r.anonymity = true; }},
            {"isTimeType", [](R& r) { r.isTimeType = true; }},
            {"timeDateStr", [](R& r) { r.timeDateStr = "昨天 23:55"; }},
            {"createTime", [](R& r) { r.createTime = 1'500'000'000; }},
            {"textHeight", [](R& r) { r.textHeight = 38; }},
        });
}

TEST(DDChatExtModel, EveryFieldCountsForEqualityCopyAndArchive)
{
    using E = DDChatExtModel;
    expectEveryFieldCounts<E>(card,
        {
            {"info", [](E& e) { e.info = ""; }},
            {"pic", [](E& e) { e.pic = "http://img/x.jpg"; }},
            {"name", [](E& e) { e.name = "病害"; }},
            {"type", [](E& e) { e.type = 3; }},
            {"wid", [](E& e) { e.wid = 9; }},
            {"rate", [](E& e) { e.rate = 0.5; }},
            {"location", [](E& e) { e.location = "山东"; }},
            {"tmp", [](E& e) { e.tmp = "x"; }},
        });
}
