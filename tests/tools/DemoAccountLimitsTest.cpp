// What keeps guessing from paying on the service: SMS codes that expire, die after wrong tries and
// serve one purpose, limited sending, sessions that end, and limited sign-in attempts. Time is the
// manual clock's.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/testing/Loop.h"

#include <httplib.h>

namespace {

constexpr const char* kFreshPhone = "13700007001";

class DemoAccountLimitsTest : public DemoServiceTest {
protected:
    DemoAccountLimitsTest() { kit::testing::advance(0); }

    // Asks for a code for the phone and reads it off the phone's SMS.
    std::string codeFor(const std::string& phone)
    {
        payload("/sms/code", {{"phone", phone}});
        return service.lastSmsCode(phone).value_or("");
    }
    std::string registrationRefusal(const std::string& code)
    {
        return error("/user/submit/reg", {{"phone", kFreshPhone}, {"code", code}, {"pwd", "tillora7001"}}).description;
    }

    // Another phone signed in as the user, outside the app: its cookie.
    std::string otherDevice(const std::string& phone, const std::string& password)
    {
        httplib::Client client(service.baseURL());
        auto answer = client.Post(
            "/user/submit/login", "phone=" + phone + "&pwd=" + password, "application/x-www-form-urlencoded");
        EXPECT_TRUE(answer && answer->has_header("Set-Cookie"));
        return answer
            ? answer->get_header_value("Set-Cookie").substr(0, answer->get_header_value("Set-Cookie").find(';'))
            : "";
    }
    // The user that cookie signs in, 0 for none.
    std::int64_t signedInWith(const std::string& cookie)
    {
        httplib::Client client(service.baseURL());
        auto answer = client.Post("/entrance", {{"Cookie", cookie}}, "", "application/x-www-form-urlencoded");
        if (!answer)
            return -1;
        auto user = kit::Value::parse(answer->body)["userinfo"];
        return user.is_object() ? user["id"].get<std::int64_t>() : 0;
    }
};

TEST_F(DemoAccountLimitsTest, ACodeLivesFiveMinutes)
{
    std::string code = codeFor(kFreshPhone);
    kit::testing::advance(5 * 60 + 1);
    EXPECT_EQ(registrationRefusal(code), "验证码过期");
    EXPECT_EQ(registrationRefusal(code), "验证码错误") << "gone once expired";

    code = codeFor(kFreshPhone);
    kit::testing::advance(5 * 60 - 1);
    payload("/user/submit/reg", {{"phone", kFreshPhone}, {"code", code}, {"pwd", "tillora7001"}});
}

TEST_F(DemoAccountLimitsTest, TheFifthWrongTryEndsACode)
{
    std::string code = codeFor(kFreshPhone);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(registrationRefusal(code == "000000" ? "000001" : "000000"), "验证码错误");
    EXPECT_EQ(registrationRefusal(code), "验证码错误") << "the right code after five wrong ones";

    kit::testing::advance(60);
    code = codeFor(kFreshPhone);
    for (int i = 0; i < 4; ++i)
        registrationRefusal(code + "9");
    payload("/user/submit/reg", {{"phone", kFreshPhone}, {"code", code}, {"pwd", "tillora7001"}});
}

TEST_F(DemoAccountLimitsTest, ACodeServesOnlyThePurposeItWasSentFor)
{
    payload("/user/sns/weixin", {{"code", "ANYCODE"}});
    const std::string bindCode = codeFor("13800001002"); // a signed-in user binding someone's number
    payload("/user/submit/logout");
    EXPECT_EQ(error("/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", bindCode}, {"newpwd", "taken-over"}})
                  .description,
        "验证码错误");
    signIn("13800001002", "tillora1002");
    payload("/user/submit/logout");

    const std::string registrationCode = codeFor(kFreshPhone);
    payload("/user/sns/weixin", {{"code", "ANYCODE"}});
    EXPECT_EQ(error("/user/sns/bindphone", {{"phone", kFreshPhone}, {"code", registrationCode}, {"pwd", "tillora7001"}})
                  .description,
        "验证码错误");
}

TEST_F(DemoAccountLimitsTest, APhoneGetsACodeAtMostOnceAMinuteAndFiveTimesAnHour)
{
    codeFor(kFreshPhone);
    EXPECT_EQ(error("/sms/code", {{"phone", kFreshPhone}}).description, "发送太频繁，请稍后再试");
    payload("/sms/code", {{"phone", "13700007002"}}); // another phone
    for (int i = 0; i < 4; ++i) {
        kit::testing::advance(60);
        payload("/sms/code", {{"phone", kFreshPhone}});
    }
    kit::testing::advance(60);
    EXPECT_EQ(error("/sms/code", {{"phone", kFreshPhone}}).description, "发送太频繁，请稍后再试");
    kit::testing::advance(60 * 60);
    payload("/sms/code", {{"phone", kFreshPhone}});
}

TEST_F(DemoAccountLimitsTest, APasswordChangeOrResetEndsTheUsersOtherSessions)
{
    // Changed while signed in: this session stays, the other phone's ends.
    std::string other = otherDevice("13800001002", "tillora1002");
    ASSERT_EQ(signedInWith(other), 1002);
    signIn("13800001002", "tillora1002");
    payload(
        "/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", codeFor("13800001002")}, {"newpwd", "changed-1"}});
    EXPECT_EQ(payload("/entrance")["userinfo"]["id"], 1002);
    EXPECT_EQ(signedInWith(other), 0);

    // Reset after forgetting it: every earlier session ends.
    other = otherDevice("13800001002", "changed-1");
    ASSERT_EQ(signedInWith(other), 1002);
    const std::string app = otherDevice("13800001002", "changed-1");
    kit::testing::advance(60);
    payload("/user/submit/logout");
    payload(
        "/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", codeFor("13800001002")}, {"newpwd", "changed-2"}});
    EXPECT_EQ(signedInWith(other), 0);
    EXPECT_EQ(signedInWith(app), 0);
}

TEST_F(DemoAccountLimitsTest, ASessionEndsAfterThirtyDays)
{
    const std::string other = otherDevice("13800001003", "tillora1003");
    kit::testing::advance(30 * 24 * 60 * 60 - 1);
    EXPECT_EQ(signedInWith(other), 1003);
    kit::testing::advance(1);
    EXPECT_EQ(signedInWith(other), 0);
}

TEST_F(DemoAccountLimitsTest, TenFailedSignInsInFifteenMinutesStopAPhonesSignIns)
{
    for (int i = 0; i < 10; ++i) {
        kit::testing::advance(60);
        EXPECT_EQ(
            error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "guess" + std::to_string(i)}}).description,
            "密码错误");
        EXPECT_EQ(error("/user/submit/login", {{"phone", "13700000000"}, {"pwd", "guess"}}).description, "用户不存在");
    }
    const kit::Value right{{"phone", "13800001002"}, {"pwd", "tillora1002"}};
    EXPECT_EQ(error("/user/submit/login", right).description, "登录失败次数太多，请15分钟后再试");
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13700000000"}, {"pwd", "guess"}}).description,
        "登录失败次数太多，请15分钟后再试");
    signIn("13800001003", "tillora1003"); // another phone
    kit::testing::advance(6 * 60); // the first failure is fifteen minutes old
    payload("/user/submit/login", right);
}

} // namespace
