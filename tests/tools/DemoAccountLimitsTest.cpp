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
    payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
    const std::string bindCode = codeFor("13800001002"); // a signed-in user binding someone's number
    payload("/user/submit/logout");
    EXPECT_EQ(error("/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", bindCode}, {"newpwd", "taken-over"}})
                  .description,
        "验证码错误");
    signIn("13800001002", "tillora1002");
    payload("/user/submit/logout");

    const std::string registrationCode = codeFor(kFreshPhone);
    payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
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

TEST_F(DemoAccountLimitsTest, CodesGoOnlyToMobileNumbersOnePerPurposeAndTenAnHourPerClient)
{
    // Not a mobile number, one of them with a forged gateway line after it: refused, nothing logged.
    ::testing::internal::CaptureStderr();
    for (const char* phone : {"1380000100", "138000010021", "23800001002", "1380000100a",
             "13800001002\nSMS to 13900000000: 您的Tillora验证码是000000"}) {
        SCOPED_TRACE(phone);
        EXPECT_EQ(error("/sms/code", {{"phone", phone}}).description, "参数错误");
    }
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged.find("SMS to 13900000000"), std::string::npos) << logged;

    // A signed-in stranger asking to bind the owner's number leaves the owner's reset code alive.
    const std::string resetCode = codeFor("13800001002");
    kit::testing::advance(60);
    payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
    codeFor("13800001002");
    post("/user/submit/logout");
    payload("/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", resetCode}, {"newpwd", "another-1"}});

    // Two codes so far from this client; eight more numbers, then it has had its ten for the hour.
    for (int i = 0; i < 8; ++i)
        payload("/sms/code", {{"phone", "137000071" + std::to_string(10 + i)}});
    EXPECT_EQ(error("/sms/code", {{"phone", "13700007120"}}).description, "发送太频繁，请稍后再试");
    EXPECT_EQ(postFrom("127.0.0.2", "/sms/code", "phone=13700007121")["errNo"], 0) << "another client";
    kit::testing::advance(60 * 60);
    payload("/sms/code", {{"phone", "13700007120"}});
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

TEST_F(DemoAccountLimitsTest, FailedSignInsSlowTheirAddressNotThePhonesOwner)
{
    auto signInFrom = [&](const char* source, const std::string& phone, const std::string& password) {
        return postFrom(source, "/user/submit/login", "phone=" + phone + "&pwd=" + password)["errmsg"];
    };
    // Guesses at one phone from one address: three at once, then each after a wait that doubles.
    const char* guesser = "127.0.0.2";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(signInFrom(guesser, "13800001002", "guess"), "密码错误");
    for (int wait : {1, 2, 4, 8, 16}) {
        SCOPED_TRACE(wait);
        EXPECT_EQ(signInFrom(guesser, "13800001002", "tillora1002"), "登录太频繁，请稍后再试")
            << "not even the right one";
        kit::testing::advance(wait - 1);
        EXPECT_EQ(signInFrom(guesser, "13800001002", "guess"), "登录太频繁，请稍后再试");
        kit::testing::advance(1);
        EXPECT_EQ(signInFrom(guesser, "13800001002", "guess"), "密码错误");
    }
    // Its owner, elsewhere, is not held up.
    signIn("13800001002", "tillora1002");

    // One guess at each of many phones from one address: twenty failures in fifteen minutes stop
    // that address on every phone, and only it.
    const char* sprayer = "127.0.0.3";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(signInFrom(sprayer, "138000010" + std::to_string(10 + i), "123456"), "用户不存在");
    EXPECT_EQ(signInFrom(sprayer, "13800001003", "tillora1003"), "登录失败次数太多，请15分钟后再试");
    EXPECT_EQ(signInFrom("127.0.0.4", "13800001003", "tillora1003"), "");
    kit::testing::advance(15 * 60);
    EXPECT_EQ(signInFrom(sprayer, "13800001003", "tillora1003"), "");
}

} // namespace
