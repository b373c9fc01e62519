// The demo service's answer to an address book: each number sent, in order, as a user or nobody.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/testing/Loop.h"

TEST_F(DemoServiceTest, ContactsAreMatchedAgainstTheUsersByNumber)
{
    // Before any sign-in the contacts path refuses with code 3, the same code the other paths here
    // use for a signed-out request.
    EXPECT_EQ(error("/friends/submit/contacts", {{"phone", "13900002001"}}).code, 3) << "signed in only";

    signIn("13800001001", "tillora1001");
    // Four items go in: an unknown number, a known number with a leading 86, an empty item between
    // two commas, and the viewer's own number. The four rows that come back show one row per item,
    // in the order sent, with empty items kept.
    auto data = payload("/friends/submit/contacts", {{"phone", "13600000000,8613900002001,,13800001001"}})["data"];
    ASSERT_EQ(data.size(), 4u);
    // An unmatched number still gets a row, with id 0, empty name and picture, and rel 0.
    EXPECT_EQ(
        data[0], (kit::Value{{"phone", "13600000000"}, {"id", 0}, {"name", ""}, {"portraitThumb", ""}, {"rel", 0}}));
    EXPECT_EQ(data[1]["phone"], "8613900002001") << "the number as it was sent";
    // User 2001 signs in elsewhere as 13900002001, so the match ignores the leading 86.
    EXPECT_EQ(data[1]["id"], 2001);
    EXPECT_EQ(data[1]["name"], "李建国");
    EXPECT_EQ(data[1]["rel"], 2) << "the sample user follows who answered their questions";
    EXPECT_NE(data[1]["portraitThumb"].get<std::string>().find(service.baseURL()), std::string::npos);
    EXPECT_EQ(data[2]["phone"], "");
    EXPECT_EQ(data[2]["rel"], 0);
    EXPECT_EQ(data[3]["id"], 0) << "the viewer's own number is nobody to follow";

    // An empty parameter gives no rows at all, unlike an empty item inside a list.
    EXPECT_TRUE(payload("/friends/submit/contacts", {{"phone", ""}})["data"].empty());

    payload("/friends/submit/unfollow", {{"uid", "2001"}});
    // After the unfollow, rel goes from 2 to 1.
    EXPECT_EQ(payload("/friends/submit/contacts", {{"phone", "13900002001"}})["data"][0]["rel"], 1) << "one to follow";
}

TEST_F(DemoServiceTest, AWholeAddressBookIsMatchedPastTheFormLimitOfTheServerLibrary)
{
    signIn("13800001001", "tillora1001");
    std::string numbers = "13900002001";
    for (int i = 0; i < 1000; ++i)
        numbers += ",1360000" + std::to_string(1000 + i);
    // 1001 numbers of 11 digits plus commas come to about 12,000 characters.
    ASSERT_GT(numbers.size(), 8192u);
    auto data = payload("/friends/submit/contacts", {{"phone", numbers}})["data"];
    ASSERT_EQ(data.size(), 1001u);
    EXPECT_EQ(data[0]["name"], "李建国");
    // The last number is built with i = 999, giving "1360000" + "1999".
    EXPECT_EQ(data[1000]["phone"], "13600001999");
}

TEST_F(DemoServiceTest, AUserLooksUpTwoWholeAddressBooksOfNumbersADay)
{
    // Pins the test clock so that the later 24-hour advance crosses into the next day.
    kit::testing::advance(0);
    signIn("13800001001", "tillora1001");
    std::string book = "13900002001";
    // 1 + 4999 numbers make 5000 per book.
    for (int i = 1; i < 5000; ++i)
        book += ",136" + std::to_string(10000000 + i);
    EXPECT_EQ(payload("/friends/submit/contacts", {{"phone", book}})["data"].size(), 5000u);
    EXPECT_EQ(payload("/friends/submit/contacts", {{"phone", book}})["data"].size(), 5000u);
    // The third lookup is refused even though it holds one number, so the limit counts lookups,
    // not numbers.
    EXPECT_EQ(error("/friends/submit/contacts", {{"phone", "13900002001"}}).description,
        "今天查找通讯录好友的次数已用完，请明天再试");
    signIn("13800001002", "tillora1002");
    payload("/friends/submit/contacts", {{"phone", "13900002001"}}); // another user's day
    signIn("13800001001", "tillora1001");
    kit::testing::advance(24 * 60 * 60);
    EXPECT_EQ(payload("/friends/submit/contacts", {{"phone", book}})["data"].size(), 5000u);
}
