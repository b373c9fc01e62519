// Searching the demo service's own questions and users, as the search screens ask for them.
#include "tests/tools/DemoServiceFixture.h"

#include "app/discovery/Search/TLSearchResultModel.h"

#include <string>
#include <vector>

class DemoSearchTest : public DemoServiceTest {
protected:
    // Runs the combined "/search" for a word and expects both its question part q and its user
    // part u.
    std::shared_ptr<TLSearchResultModel> combined(const std::string& word)
    {
        auto result = TLModel::modelOfClass<TLSearchResultModel>(payload("/search", {{"word", word}}));
        EXPECT_TRUE(result && result->q && result->u) << word;
        return result;
    }
};

TEST_F(DemoSearchTest, MatchesComeMarkedAndCombinedFiveAtMost)
{
    // This word matches more than five questions, so the combined answer stops at five and sets
    // hasMore.
    auto leaves = combined("叶");
    EXPECT_EQ(leaves->q->data.size(), 5u);
    EXPECT_TRUE(leaves->q->hasMore);
    for (const auto& item : leaves->q->data) {
        // Each match is wrapped in <qem> marks, in either the content or the extra.
        const bool inContent = item->content().find("<qem>叶</qem>") != std::string::npos;
        const bool inExtra = item->extra().find("<qem>叶</qem>") != std::string::npos;
        EXPECT_TRUE(inContent || inExtra) << item->content();
    }
    EXPECT_TRUE(leaves->u->data.empty());

    auto zhang = combined("张");
    EXPECT_TRUE(zhang->q->data.empty());
    ASSERT_EQ(zhang->u->data.size(), 1u);
    // User names are marked the same way; the single match carries uid 1001, and hasMore is clear.
    EXPECT_EQ(zhang->u->data[0]->name, "<qem>张</qem>大山");
    EXPECT_EQ(zhang->u->data[0]->uid(), 1001);
    EXPECT_FALSE(zhang->u->hasMore);

    EXPECT_EQ(error("/search", {{"word", "  "}}).code, 1) << "an empty word";
}

TEST_F(DemoSearchTest, FullListsPageFromPn)
{
    auto first =
        TLModel::modelOfClass<TLSearchQuestionModel>(payload("/search/q", {{"word", "叶"}, {"pn", "0"}, {"rn", "10"}}));
    auto second = TLModel::modelOfClass<TLSearchQuestionModel>(
        payload("/search/q", {{"word", "叶"}, {"pn", "10"}, {"rn", "10"}}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->data.size(), 10u);
    // pn is an offset into the matches: 10 come from 0 and the remaining 6 from 10, 16 in all. The
    // user search has one match, so pn 1 is already past it.
    EXPECT_EQ(second->data.size(), 6u);
    EXPECT_NE(first->data.back()->id, second->data.front()->id);
    EXPECT_EQ(payload("/search/user", {{"word", "张"}, {"pn", "0"}, {"rn", "20"}})["data"].size(), 1u);
    EXPECT_TRUE(payload("/search/user", {{"word", "张"}, {"pn", "1"}, {"rn", "20"}})["data"].empty());
}

TEST_F(DemoSearchTest, HistoryIsEachViewersOwnNewestFirst)
{
    EXPECT_TRUE(payload("/search/wordsug")["history"].empty());
    EXPECT_FALSE(payload("/search/wordsug")["hot"].empty());
    combined("苹果");
    // Signed out, searches are not kept, though "hot" words are still offered.
    EXPECT_TRUE(payload("/search/wordsug")["history"].empty()) << "signed out, nothing is kept";

    signIn("13800001002", "tillora1002");
    for (const char* word : {"苹果", "小麦", "苹果"})
        combined(word);
    // A word searched twice is kept once, and the latest search comes first.
    EXPECT_EQ(payload("/search/wordsug")["history"], (kit::Value{"苹果", "小麦"}));
    signIn("13800001003", "tillora1003");
    // History is per user: the next user starts with none.
    EXPECT_TRUE(payload("/search/wordsug")["history"].empty()) << "another viewer's searches";
}
