// The signed-in user's own edits and feedback, as the profile editor and the forms send them.
#include "tests/tools/DemoServiceFixture.h"

#include <string>

class DemoProfileTest : public DemoServiceTest {
protected:
    // Reads the user's record from the "userinfo" of "/entrance", so each check sees what the
    // service now holds, not the edit's own answer.
    kit::Value ownRecord() { return payload("/entrance")["userinfo"]; }
};

TEST_F(DemoProfileTest, EachSavedFieldIsWhatTheUserIsAfterwards)
{
    signIn("13800001002", "tillora1002");
    struct Case {
        const char* field;
        std::string value;
        kit::Value shown;
    };
    const Case cases[] = {
        {"name", "桂花姐", "桂花姐"},
        {"sex", "0", "0"},
        {"haunt", "山东省 寿光市", "山东省 寿光市"},
        {"express", "", ""},
        {"intro", "三个冬暖棚", "三个冬暖棚"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        payload("/user/submit/updateinfo", {{c.field, c.value}, {"modifies", c.field}});
        const kit::Value shown = ownRecord()[c.field];
        // A numeric field is turned back into its decimal text before comparing: "sex" sent as "0"
        // and held as 0 reads "0".
        EXPECT_EQ(shown.is_string() ? shown : kit::Value(std::to_string(shown.get<std::int64_t>())), c.shown);
    }
}

TEST_F(DemoProfileTest, UnacceptableEditsAreRefusedAndChangeNothing)
{
    signIn("13800001002", "tillora1002");
    // Each edit here must fail with code 1: a blank name, a twelve-character name, a sex of 3, a
    // 37-character "express", a portrait key that is a path, and a phone number.
    const kit::Value refused[] = {
        {{"name", "  "}, {"modifies", "name"}},
        {{"name", "一二三四五六七八九十壹贰"}, {"modifies", "name"}},
        {{"sex", "3"}, {"modifies", "sex"}},
        {{"express", std::string(37, 'x')}, {"modifies", "express"}},
        {{"portrait", "../seed.json"}, {"modifies", "portrait"}},
        {{"phone", "13900000000"}, {"modifies", "phone"}},
    };
    for (const auto& parameters : refused) {
        SCOPED_TRACE(parameters.dump());
        EXPECT_EQ(error("/user/submit/updateinfo", parameters).code, 1);
    }
    // Only the name is checked afterwards; it still holds the seeded value.
    EXPECT_EQ(ownRecord()["name"], "孙桂花");
}

TEST_F(DemoProfileTest, UploadedPortraitBecomesTheUsersPicture)
{
    signIn("13800001002", "tillora1002");
    const std::string key(32, 'a');
    payload("/user/submit/updateinfo", {{"portrait", key}, {"modifies", "portrait"}});
    EXPECT_EQ(ownRecord()["portraitThumb"], service.baseURL() + "/tillora-pics/" + key);
}

TEST_F(DemoProfileTest, EditsNeedASignInAndFeedbackNeedsAText)
{
    // Signed out, an edit fails with 3, while feedback is still taken; only whitespace-only
    // feedback is refused, with 1.
    EXPECT_EQ(error("/user/submit/updateinfo", {{"name", "某人"}, {"modifies", "name"}}).code, 3);
    payload("/user/feedback", {{"content", "abc  举报qid = 12,  def"}});
    EXPECT_EQ(error("/user/feedback", {{"content", " \n"}}).code, 1);
}
