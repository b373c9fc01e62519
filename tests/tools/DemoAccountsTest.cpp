// The demo service's accounts: SMS codes, registration, password reset, phone binding, passwords
// checked against their salted hashes, and social sign-in.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/net/CookieStore.h"

namespace {

constexpr const char* kNewPhone = "13700007001";

class DemoAccountsTest : public DemoServiceTest {
protected:
    // Asks for a code for the phone and reads it off the phone's SMS.
    std::string codeFor(const std::string& phone)
    {
        payload("/sms/code", {{"phone", phone}});
        auto code = service.lastSmsCode(phone);
        EXPECT_TRUE(code.has_value()) << phone;
        return code.value_or("");
    }
};

TEST_F(DemoAccountsTest, RegistrationTakesTheSmsCodeOnceAndSignsTheNewUserIn)
{
    payload("/user/check/phone", {{"phone", kNewPhone}});
    EXPECT_EQ(error("/user/check/phone", {{"phone", "13800001001"}}).description, "该手机号已注册");

    const std::string code = codeFor(kNewPhone);
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(
        error("/user/submit/reg", {{"phone", kNewPhone}, {"code", "000000x"}, {"pwd", "tillora7001"}}).description,
        "验证码错误");
    EXPECT_EQ(error("/user/submit/reg", {{"phone", kNewPhone}, {"code", code}, {"pwd", "12345"}}).description,
        "密码不能少于6位");
    auto answer = payload("/user/submit/reg", {{"phone", kNewPhone}, {"code", code}, {"pwd", " tillora7001 "}});
    EXPECT_EQ(answer["userinfo"]["phone"], kNewPhone);
    EXPECT_EQ(answer["userinfo"]["name"], "农友7001");
    EXPECT_EQ(answer.dump().find("tillora7001"), std::string::npos) << "no password in an answer";

    EXPECT_EQ(error("/user/check/phone", {{"phone", kNewPhone}}).description, "该手机号已注册");
    EXPECT_EQ(error("/user/submit/reg", {{"phone", "13700007002"}, {"code", code}, {"pwd", "tillora7001"}}).description,
        "验证码错误")
        << "a code belongs to its phone";
    signIn(kNewPhone, "tillora7001");
}

TEST_F(DemoAccountsTest, PasswordsAreCheckedAndResetWithACode)
{
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "tillora1001"}}).description, "密码错误");
    EXPECT_EQ(
        error("/user/submit/resetpwd", {{"phone", "13700000000"}, {"code", "1"}, {"newpwd", "another1"}}).description,
        "用户不存在");
    const std::string code = codeFor("13800001002");
    auto answer = payload("/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", code}, {"newpwd", "another1"}});
    EXPECT_EQ(answer["userinfo"]["id"], 1002);
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "tillora1002"}}).description, "密码错误");
    signIn("13800001002", "another1");
    EXPECT_EQ(
        error("/user/submit/resetpwd", {{"phone", "13800001002"}, {"code", code}, {"newpwd", "third123"}}).description,
        "验证码错误")
        << "used up";
}

// The password manager's path: a signed-in user sets a new password with a code and keeps the session.
TEST_F(DemoAccountsTest, ASignedInUserChangesThePasswordAndStaysSignedIn)
{
    auto session = [] {
        for (const auto& cookie : kit::CookieStore::shared().cookiesForHost("127.0.0.1"))
            if (cookie.name == "token")
                return cookie.value;
        return std::string();
    };
    signIn("13800001002", "tillora1002");
    const std::string before = session();
    ASSERT_FALSE(before.empty());
    auto answer = payload("/user/submit/resetpwd",
        {{"phone", "13800001002"}, {"code", codeFor("13800001002")}, {"newpwd", "changed-1002"}});
    EXPECT_EQ(answer["userinfo"]["id"], 1002);
    EXPECT_EQ(session(), before);
    EXPECT_EQ(payload("/entrance")["userinfo"]["id"], 1002) << "the session still signs the user in";
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "tillora1002"}}).description, "密码错误");
    signIn("13800001002", "changed-1002");
}

TEST_F(DemoAccountsTest, BindingGivesTheSignedInUserAPhoneAndAPassword)
{
    EXPECT_EQ(error("/user/sns/bindphone", {{"phone", kNewPhone}}).description, "用户未登录");
    auto wechat = payload("/user/sns/weixin", {{"code", "ANYCODE"}});
    EXPECT_EQ(wechat["userinfo"]["name"], "微信农友");
    EXPECT_EQ(payload("/user/sns/weixin", {{"code", "OTHER"}})["userinfo"]["id"], wechat["userinfo"]["id"])
        << "one WeChat account on the phone";

    EXPECT_EQ(error("/user/sns/bindphone",
                  {{"phone", "13800001001"}, {"code", codeFor("13800001001")}, {"pwd", "tillora7001"}})
                  .description,
        "该手机号已注册");
    auto bound =
        payload("/user/sns/bindphone", {{"phone", kNewPhone}, {"code", codeFor(kNewPhone)}, {"pwd", "tillora7001"}});
    EXPECT_EQ(bound["userinfo"]["id"], wechat["userinfo"]["id"]);
    EXPECT_EQ(bound["userinfo"]["phone"], kNewPhone);
    signIn(kNewPhone, "tillora7001");
}

TEST_F(DemoAccountsTest, QQSignsInByItsOpenIdWithTheCredential)
{
    EXPECT_EQ(error("/user/sns/qq", {{"userip", "OID1"}, {"info", "not json"}}).description, "参数错误");
    const std::string info = R"({"access_token":"T","pf":"qzone","nickname":"老张"})";
    auto first = payload("/user/sns/qq", {{"userip", "OID1"}, {"info", info}});
    EXPECT_EQ(first["userinfo"]["name"], "老张");
    EXPECT_EQ(payload("/user/sns/qq", {{"userip", "OID1"}, {"info", info}})["userinfo"]["id"], first["userinfo"]["id"]);
    EXPECT_NE(payload("/user/sns/qq", {{"userip", "OID2"}, {"info", info}})["userinfo"]["id"], first["userinfo"]["id"]);
}

class FixedSmsCodeTest : public DemoServiceTest {
protected:
    FixedSmsCodeTest() : DemoServiceTest(demo::DemoOptions{.smsCode = "2468"}) {}
};

// A scripted run types the fixed code; the gateway still prints and logs every SMS.
TEST_F(FixedSmsCodeTest, EveryCodeIsTheFixedOneAndStillReachesThePhone)
{
    ::testing::internal::CaptureStderr();
    payload("/sms/code", {{"phone", kNewPhone}});
    payload("/sms/code", {{"phone", "13800001002"}});
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("SMS to " + std::string(kNewPhone) + ": 您的Tillora验证码是2468"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("SMS to 13800001002: 您的Tillora验证码是2468"), std::string::npos) << logged;
    EXPECT_EQ(service.lastSmsCode(kNewPhone), "2468");

    auto answer = payload("/user/submit/reg", {{"phone", kNewPhone}, {"code", "2468"}, {"pwd", "tillora7001"}});
    EXPECT_EQ(answer["userinfo"]["phone"], kNewPhone);
    EXPECT_EQ(
        error("/user/submit/reg", {{"phone", "13700007002"}, {"code", "2468"}, {"pwd", "tillora7002"}}).description,
        "验证码错误")
        << "still only for a phone that was sent it";
}

} // namespace
