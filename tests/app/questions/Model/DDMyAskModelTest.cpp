/*
 * Tests two answer models. DDMyAskModel keeps, in order, only the list entries that map. TLQBModel
 * maps a question with its replies, but one failing reply makes the whole model null.
 */
#include "app/questions/Model/DDMyAskModel.h"

#include <gtest/gtest.h>

#include "app/questions/Model/TLQBModel.h"

TEST(DDMyAskModel, KeepsTheEntriesThatMapInOrder)
{
    // The entry with a null "good" and the bare 7 are dropped, so ids 1 and 3 remain.
    auto page = TLModel::modelOfClass<DDMyAskModel>(kit::Value::parse(R"({"list": [
        {"id": "1"}, {"id": "2", "good": null}, 7, {"id": "3"}]})"));
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->list.size(), 2u);
    EXPECT_EQ(page->list[0]->id, "1");
    EXPECT_EQ(page->list[1]->id, "3");
}

TEST(TLQBModel, MapsTheQuestionAndItsAnswers)
{
    auto detail = TLModel::modelOfClass<TLQBModel>(kit::Value::parse(R"({
        "question": {"id": "3001", "content": "玉米螟怎么防"},
        "replies": [{"id": "1", "content": "用赤眼蜂"}, {"id": "2", "content": "撒颗粒剂"}],
        "prereplytime": "1765500000"})"));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->question->content, "玉米螟怎么防");
    ASSERT_EQ(detail->replies.size(), 2u);
    EXPECT_EQ(detail->replies[1]->id, "2");
    EXPECT_EQ(detail->prereplytime, 1765500000);

    // Unlike the lists of a page, the answers are mapped all or nothing.
    EXPECT_EQ(TLModel::modelOfClass<TLQBModel>(kit::Value::parse(R"({"replies": [{"id": "1"}, {"haszan": null}]})")),
        nullptr);
}
