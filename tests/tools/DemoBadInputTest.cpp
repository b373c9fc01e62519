// Fields of the wrong kind: every route answers them with the service's own refusal, never a bare
// server error the app can only show as "Request failed".
#include "tests/tools/DemoServiceFixture.h"

namespace {

// Uses the plain service fixture with no additions.
class DemoBadInputTest : public DemoServiceTest {};

TEST_F(DemoBadInputTest, FieldsOfTheWrongKindGetTheServicesRefusal)
{
    // Signed in, so routes that need a session reach their field checks.
    signIn("13800001001", "tillora1001");
    struct Case {
        const char* path;
        kit::Value fields;
        const char* refusal;
    };
    // The cases cover a nickname that is not a string, info that is an array, pics that are not a
    // list of strings, latitudes that are non-finite, overflowing, beyond 90 or followed by text,
    // and timestamps in words or exponent form. Ids that are not plain integers get the route's
    // not-found refusal, not a parameter one.
    const Case cases[] = {
        {"/user/sns/qq", {{"userip", "OID1"}, {"info", R"({"access_token":"t","nickname":7})"}}, "参数错误"},
        {"/user/sns/qq", {{"userip", "OID1"}, {"info", R"({"access_token":"t","nickname":null})"}}, "参数错误"},
        {"/user/sns/qq", {{"userip", "OID1"}, {"info", R"({"access_token":"t","nickname":{"a":1}})"}}, "参数错误"},
        {"/user/sns/qq", {{"userip", "OID1"}, {"info", R"(["access_token"])"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"pics", R"({"key":"a"})"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"pics", "[7]"}}, "参数错误"},
        {"/question/submit/sendchatmsg", {{"qid", "30032"}, {"ruid", "1002"}, {"content", "好"}, {"pics", "[null]"}},
            "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"lat", "nan"}, {"lon", "1e300"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"lat", "30.5"}, {"lon", "-inf"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"lat", "90.1"}, {"lon", "114"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"lat", "1e400"}, {"lon", "114"}}, "参数错误"},
        {"/question/submit/create", {{"content", "稻瘟病?"}, {"lat", "30.5x"}, {"lon", "114"}}, "参数错误"},
        {"/question/latest2", {{"precreatetime", "yesterday"}}, "参数错误"},
        {"/question/replies", {{"qid", "30032"}, {"prereplytime", "1e9"}}, "参数错误"},
        {"/question/chatn", {{"qid", "30032"}, {"ruid", "张"}}, "用户不存在"},
        {"/friends/fans", {{"uid", "[1001]"}}, "用户不存在"},
        {"/user/expertinfo", {{"uid", "99999999999999999999"}}, "用户不存在"},
        {"/usermsg/submit/del", {{"id", "first"}}, "参数不存在"},
        {"/user/submit/updateinfo", {{"modifies", "sex"}, {"sex", "male"}}, "参数错误"},
        {"/user/submit/fillinfo", {{"gzzuowu", "[1,2]"}}, "参数错误"},
        {"/question/submit/zan", {{"replyid", "{}"}}, "参数不存在"},
        {"/res", {{"need", "[\"plants\"]"}}, "参数错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.fields.dump());
        EXPECT_EQ(error(c.path, c.fields).description, c.refusal);
    }
    // After every refusal, a normal request still returns the signed-in user.
    EXPECT_EQ(payload("/entrance")["userinfo"]["id"], 1001) << "the service still answers";
}

} // namespace

namespace {

// Joins the given number of copies with the separator between them and none before the first. For
// example, "a" three times with "," gives "a,a,a", and zero times gives an empty string.
std::string repeated(const std::string& part, int times, const std::string& separator = "")
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i ? separator : "") + part;
    return text;
}

// Each limit is tested on both sides. The character 稻 takes three bytes in UTF-8, so 3413 copies
// are 10239 bytes, under 10*1024, and 3414 copies are 10242 bytes, over it. The other pairs are 9
// and 10 picture keys, 5000 and 5001 contacts, and 50 and 51 crops.
TEST_F(DemoBadInputTest, TextsAndListsBeyondASaneSizeAreRefused)
{
    signIn("13800001001", "tillora1001");
    const std::string key = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* path;
        kit::Value fields;
        bool refused;
    };
    const Case cases[] = {
        {"/question/submit/create", {{"content", repeated("稻", 3413)}}, false},
        {"/question/submit/create", {{"content", repeated("稻", 3414)}}, true},
        {"/user/feedback", {{"content", repeated("x", 10 * 1024 + 1)}}, true},
        {"/search", {{"word", repeated("x", 10 * 1024 + 1)}}, true},
        {"/question/submit/create", {{"content", "稻"}, {"pics", "[" + repeated("\"" + key + "\"", 9, ",") + "]"}},
            false},
        {"/question/submit/create", {{"content", "稻"}, {"pics", "[" + repeated("\"" + key + "\"", 10, ",") + "]"}},
            true},
        {"/friends/submit/contacts", {{"phone", repeated("13600000000", 5000, ",")}}, false},
        {"/friends/submit/contacts", {{"phone", repeated("13600000000", 5001, ",")}}, true},
        {"/user/submit/fillinfo", {{"gzzuowu", repeated("101", 50, ",")}}, false},
        {"/user/submit/fillinfo", {{"gzzuowu", repeated("101", 51, ",")}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.fields.dump().substr(0, 60));
        DemoAnswer answer = post(c.path, c.fields);
        // Accepted cases must carry no error, and refused ones must carry the parameter refusal.
        // The trace keeps only the first 60 characters of the dump.
        EXPECT_EQ(answer.error.has_value(), c.refused);
        if (c.refused && answer.error) {
            EXPECT_EQ(answer.error->description, "参数错误");
        }
    }
}

} // namespace
