/*
 * Tests the message record and page models that TLModel::modelOfClass builds from service answers.
 * A record's type chooses one of three shared icons, both when the record is mapped and when the
 * type is set later, and a copy keeps that icon. Ids and types are read from numbers or decimal
 * text, missing texts stay empty, and cellHeight is never read from or written to JSON. A page
 * keeps the service's order and fails as a whole when any element cannot be mapped.
 */
#include "app/people/Message/TLMessageModel.h"

#include <gtest/gtest.h>

namespace {

TEST(TLMessageItemModel, EachKindShowsItsIcon)
{
    struct Case {
        std::int64_t type;
        const kit::ImagePtr& icon;
    };
    // Types 101 and 111 to 114 get the answer icon and 110 the alert icon; every other value here,
    // including 0, -1 and 120, gets the question icon.
    const Case cases[] = {
        {101, TLMessageItemModel::answerImage()},
        {111, TLMessageItemModel::answerImage()},
        {112, TLMessageItemModel::answerImage()},
        {113, TLMessageItemModel::answerImage()},
        {114, TLMessageItemModel::answerImage()},
        {110, TLMessageItemModel::alertImage()},
        {100, TLMessageItemModel::questionImage()},
        {115, TLMessageItemModel::questionImage()},
        {119, TLMessageItemModel::questionImage()},
        {0, TLMessageItemModel::questionImage()},
        {102, TLMessageItemModel::questionImage()},
        {120, TLMessageItemModel::questionImage()},
        {-1, TLMessageItemModel::questionImage()},
    };
    ASSERT_NE(TLMessageItemModel::answerImage(), nullptr);
    ASSERT_NE(TLMessageItemModel::alertImage(), nullptr);
    ASSERT_NE(TLMessageItemModel::questionImage(), nullptr);
    // Only the answer icon is compared with the other two; alert and question are not compared
    // with each other.
    EXPECT_NE(TLMessageItemModel::answerImage(), TLMessageItemModel::alertImage());
    EXPECT_NE(TLMessageItemModel::answerImage(), TLMessageItemModel::questionImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // From the service's answer, and set again on a record that showed another kind.
        auto mapped = TLModel::modelOfClass<TLMessageItemModel>({{"type", c.type}});
        ASSERT_TRUE(mapped);
        EXPECT_EQ(mapped->iconImage(), c.icon);
        TLMessageItemModel changed;
        // Starting from 110 forces the icon to change away from the alert icon for every case but
        // 110.
        changed.setType(110);
        changed.setType(c.type);
        EXPECT_EQ(changed.type(), c.type);
        EXPECT_EQ(changed.iconImage(), c.icon);
    }
}

TEST(TLMessageItemModel, ReadsNumbersOrDecimalTextsAndLeavesMissingTextsEmpty)
{
    auto message = TLModel::modelOfClass<TLMessageItemModel>(kit::Value::parse(
        R"({"id": "9000000001", "type": "101", "extraId1": 30001, "extraId2": "27", "createtime": "1700000000"})"));
    ASSERT_TRUE(message);
    // A decimal text larger than 32 bits still reads into the id exactly.
    EXPECT_EQ(message->id, 9'000'000'001);
    EXPECT_EQ(message->type(), 101);
    EXPECT_EQ(message->iconImage(), TLMessageItemModel::answerImage());
    EXPECT_EQ(message->extraId1, 30001);
    EXPECT_EQ(message->extraId2, 27);
    EXPECT_EQ(message->createtime, "1700000000");
    EXPECT_EQ(message->title, "");
    EXPECT_EQ(message->typeTitle, "");
    EXPECT_EQ(message->content, "");
    EXPECT_EQ(message->cellHeight, 0);

    // The height is the device's own: never sent, never read from an answer.
    message->cellHeight = 120;
    // cellHeight is measured on the device, so it is left out of the JSON and ignored when an
    // answer contains it.
    EXPECT_FALSE(message->JSONDictionaryFromModel().contains("cellHeight"));
    auto fromAnswer = TLModel::modelOfClass<TLMessageItemModel>({{"cellHeight", 300}});
    ASSERT_TRUE(fromAnswer);
    EXPECT_EQ(fromAnswer->cellHeight, 0);
}

TEST(TLMessageItemModel, ACopyKeepsTheKindsIcon)
{
    auto alert = TLModel::modelOfClass<TLMessageItemModel>({{"type", 110}, {"title", "草莓白粉病"}});
    ASSERT_TRUE(alert);
    auto copy = std::static_pointer_cast<TLMessageItemModel>(alert->copy());
    EXPECT_EQ(copy->iconImage(), TLMessageItemModel::alertImage());
    // The copy also compares equal field for field to the original.
    EXPECT_TRUE(copy->isEqual(*alert));
}

TEST(TLMessageModel, MapsAPageInTheServicesOrderAllOrNothing)
{
    struct Case {
        const char* answer;
        int count; // -1: the page cannot be mapped
    };
    // A count of -1 means no page: a null id, an array as type, a non-object element, or a list
    // given as an object. An empty or missing list gives an empty page.
    const Case cases[] = {
        {R"({"list": [{"id": 3, "type": 100}, {"id": 1, "type": 101}, {"id": 2, "type": 110}]})", 3},
        {R"({"list": []})", 0},
        {R"({})", 0},
        {R"({"list": [{"id": 3}, {"id": null}]})", -1},
        {R"({"list": [{"id": 3}, {"type": [101]}]})", -1},
        {R"({"list": [{"id": 3}, 7]})", -1},
        {R"({"list": {"id": 3}})", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto page = TLModel::modelOfClass<TLMessageModel>(kit::Value::parse(c.answer));
        if (c.count < 0) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ASSERT_TRUE(page);
        ASSERT_EQ(page->list.size(), std::size_t(c.count));
    }
    auto page = TLModel::modelOfClass<TLMessageModel>(kit::Value::parse(cases[0].answer));
    ASSERT_TRUE(page);
    // Ids 3, 1, 2 stay in the answer's order and are not sorted.
    EXPECT_EQ(page->list[0]->id, 3);
    EXPECT_EQ(page->list[1]->id, 1);
    EXPECT_EQ(page->list[2]->iconImage(), TLMessageItemModel::alertImage());
}

} // namespace
