/*
 * Maps single crop records and a user's followed-crop list from JSON through TLModel, checking
 * which fields are read and what missing ones become.
 */
#include "app/Library/Model/DDCrop.h"

#include "app/Library/Model/DDUser.h"
#include "kit/foundation/Value.h"

#include <gtest/gtest.h>

TEST(DDCrop, MapsItsFieldsAndStartsUnmarkedUnlessTheAnswerSaysOtherwise)
{
    struct Case {
        const char* json;
        const char* key;
        const char* py;
        bool selected;
        bool followed;
    };
    // A missing py becomes an empty string, and the number 1 is read as true for selected.
    const Case cases[] = {
        {R"({"key":"3","name":"玉米","picThumb":"http://img/3.jpg","py":"yumi"})", "3", "yumi", false, false},
        {R"({"key":"4","name":"辣椒"})", "4", "", false, false},
        {R"({"key":"5","py":"LaJiao","selected":1,"followed":true})", "5", "LaJiao", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto crop = TLModel::modelOfClass<DDCrop>(kit::Value::parse(c.json));
        ASSERT_TRUE(crop);
        EXPECT_EQ(crop->key, c.key);
        EXPECT_EQ(crop->py, c.py);
        EXPECT_EQ(crop->selected, c.selected);
        EXPECT_EQ(crop->followed, c.followed);
    }
}

TEST(DDCrop, AUsersFollowedCropsAreCropRecordsInOrder)
{
    auto user = TLModel::modelOfClass<DDUser>(kit::Value::parse(
        R"({"id":"7","gzzuowu":[{"key":"12","name":"辣椒"},{"key":"1","name":"水稻","picThumb":"/img/crop1.jpg"}]})"));
    ASSERT_TRUE(user);
    // The records keep the order of the gzzuowu array.
    ASSERT_EQ(user->gzzuowu.size(), 2u);
    EXPECT_EQ(user->gzzuowu[0]->name, "辣椒");
    EXPECT_EQ(user->gzzuowu[1]->picThumb, "/img/crop1.jpg");
    EXPECT_FALSE(user->gzzuowu[1]->selected);

    // A user without gzzuowu gets an empty list rather than failing.
    auto none = TLModel::modelOfClass<DDUser>(kit::Value::parse(R"({"id":"8"})"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->gzzuowu.empty());
}
