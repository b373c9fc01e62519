/*
 * Checks that search result models strip <qem> markers from their texts and colour the marked
 * spans, and that a combined answer maps into its question and user lists. The ink helper reduces
 * an attributed text to one letter per unit, so each expectation compares colours as a short
 * string. kHighlightCases drives one test across several tag shapes. Every model is built through
 * TLModel::modelOfClass from key/value fields.
 */
#include "app/discovery/Search/TLSearchResultModel.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"

#include <gtest/gtest.h>

#include <string>

namespace searchrecords {

// One letter per UTF-16 unit: 'g' light green, 'a' dd_textColorA, '?' anything else.
std::string ink(const kit::AttributedString& text)
{
    // Walks every index below length(). For "玉米叶子发黄" with 叶子 marked, this gives "aaggaa". Any
    // colour other than the two named ones shows as '?' and fails the comparison.
    std::string letters;
    for (std::size_t i = 0; i < text.length(); ++i) {
        auto color = text.colorAt(i);
        letters += color == UIColor::dd_lightGreenColor() ? 'g' : color == UIColor::dd_textColorA() ? 'a' : '?';
    }
    return letters;
}

// One row per tag shape: marked feeds both content and extra, shown is the text expected once the
// tags are gone, and ink holds the colour letters expected for that text.
struct HighlightCase {
    const char* what;
    const char* marked;
    const char* shown; // nullptr: no highlighted text at all
    const char* ink;
};

// An empty pair and a lone opening tag both leave the whole text in the base colour. An empty
// input is expected to give no attributed text at all, not an empty one.
const HighlightCase kHighlightCases[] = {
    {"a span in the middle", "玉米<qem>叶子</qem>发黄", "玉米叶子发黄", "aaggaa"},
    {"two spans", "<qem>玉米</qem>的<qem>叶</qem>", "玉米的叶", "ggag"},
    {"an empty pair", "玉米<qem></qem>发黄", "玉米发黄", "aaaa"},
    {"an opening tag alone", "<qem>玉米发黄", "玉米发黄", "aaaa"},
    {"no tags", "玉米发黄", "玉米发黄", "aaaa"},
    {"nothing", "", nullptr, ""},
};

TEST(TLSearchResultItemModel, MappedTextsAreHighlightedOnceInTheRowFont)
{
    // Each case puts the same marked text in content and extra, so both attributed texts are
    // checked against one expectation.
    for (const auto& c : kHighlightCases) {
        SCOPED_TRACE(c.what);
        auto item =
            TLModel::modelOfClass<TLSearchResultItemModel>({{"id", 12}, {"content", c.marked}, {"extra", c.marked}});
        ASSERT_TRUE(item);
        EXPECT_EQ(item->id, "12");
        // content() keeps the raw marked text with its tags; only the attributed copies lose them.
        EXPECT_EQ(item->content(), c.marked);
        for (const auto* text : {&item->attrContent(), &item->attrExtra()}) {
            ASSERT_EQ(text->has_value(), c.shown != nullptr);
            if (!c.shown)
                continue;
            EXPECT_EQ((*text)->string(), c.shown);
            EXPECT_EQ(ink(**text), c.ink);
            EXPECT_EQ((*text)->fontAt(0), UIFont::customFontOfSize(15));
        }
    }
}

// Setting extra to an empty string must clear the earlier highlighted text. setContent must build
// a fresh text from the new marks.
TEST(TLSearchResultItemModel, SettingATextAgainReplacesItsHighlight)
{
    TLSearchResultItemModel item;
    item.setExtra("<qem>旧</qem>的");
    item.setExtra("");
    EXPECT_FALSE(item.attrExtra());
    item.setContent("新<qem>词</qem>");
    ASSERT_TRUE(item.attrContent());
    EXPECT_EQ(item.attrContent()->string(), "新词");
    EXPECT_EQ(ink(*item.attrContent()), "ag");
}

// hasMore given as 1 under q must read as true, and false under u as false. Items keep the order
// of their data array.
TEST(TLSearchResultModel, CombinedAnswerKeepsBothListsInOrder)
{
    const kit::Value answer = {
        {"q",
            {{"hasMore", 1},
                {"data", {{{"id", "7"}, {"content", "<qem>玉米</qem>生虫"}}, {{"id", "8"}, {"content", "玉米倒伏"}}}}}},
        {"u", {{"hasMore", false}, {"data", {{{"id", "31"}, {"name", "老<qem>玉米</qem>"}}}}}}};
    auto result = TLModel::modelOfClass<TLSearchResultModel>(answer);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->q);
    EXPECT_TRUE(result->q->hasMore);
    ASSERT_EQ(result->q->data.size(), 2u);
    EXPECT_EQ(result->q->data[0]->id, "7");
    EXPECT_EQ(result->q->data[1]->id, "8");
    // The second question has no extra field, so it gets no attributed extra.
    EXPECT_FALSE(result->q->data[1]->attrExtra());
    ASSERT_TRUE(result->u);
    EXPECT_FALSE(result->u->hasMore);
    ASSERT_EQ(result->u->data.size(), 1u);
    const auto& user = result->u->data[0];
    // The user's id "31" comes back from uid() as the number 31. The highlighted name uses a
    // 13-point font, where question rows use 15.
    EXPECT_EQ(user->uid(), 31);
    ASSERT_TRUE(user->attributeName());
    EXPECT_EQ(user->attributeName()->string(), "老玉米");
    EXPECT_EQ(ink(*user->attributeName()), "agg");
    EXPECT_EQ(user->attributeName()->fontAt(0), UIFont::customFontOfSize(13));
}

// A q without hasMore defaults to false, and an absent u stays null.
TEST(TLSearchResultModel, MissingListsStayEmpty)
{
    auto result = TLModel::modelOfClass<TLSearchResultModel>({{"q", {{"data", kit::Value::array()}}}});
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->q);
    EXPECT_FALSE(result->q->hasMore);
    EXPECT_TRUE(result->q->data.empty());
    EXPECT_FALSE(result->u);
}

// An extra without tags still becomes an attributed text holding its plain string.
TEST(TLSearchQuestionModel, PageMapsItsItems)
{
    auto page = TLModel::modelOfClass<TLSearchQuestionModel>(
        {{"data", {{{"id", "3"}, {"content", "<qem>番茄</qem>裂果"}, {"extra", "大棚里"}}}}});
    ASSERT_TRUE(page);
    ASSERT_EQ(page->data.size(), 1u);
    EXPECT_EQ(page->data[0]->attrContent()->string(), "番茄裂果");
    EXPECT_EQ(page->data[0]->attrExtra()->string(), "大棚里");
}

} // namespace searchrecords
