// The demo service's accounts: SMS codes, registration, password reset, phone binding, passwords
// checked against their salted hashes, and social sign-in.
#include "tests/tools/DemoServiceFixture.h"

#include "kit/net/CookieStore.h"

#include <set>

namespace {

// A number with no seeded account, used wherever a test registers or binds a new phone.
constexpr const char* kNewPhone = "13700007001";

// codeFor asks the service to send a code, then reads it from the service's record of the last SMS
// to that phone. If none was recorded, it records a non-fatal failure and returns an empty string,
// which no route accepts.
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
    // The phone check passes for the unregistered number and refuses a seeded one.
    payload("/user/check/phone", {{"phone", kNewPhone}});
    EXPECT_EQ(error("/user/check/phone", {{"phone", "13800001001"}}).description, "该手机号已注册");

    const std::string code = codeFor(kNewPhone);
    EXPECT_EQ(code.size(), 6u);
    // A wrong code is refused, and a valid code with a five-character password gets the length
    // refusal. The accepted password has blanks around it, yet the later sign-in without the
    // blanks succeeds, so registration trims it. The default name ends in the phone's last four
    // digits: a number ending 7001 gives 农友7001.
    EXPECT_EQ(
        error("/user/submit/reg", {{"phone", kNewPhone}, {"code", "000000x"}, {"pwd", "tillora7001"}}).description,
        "验证码错误");
    EXPECT_EQ(error("/user/submit/reg", {{"phone", kNewPhone}, {"code", code}, {"pwd", "12345"}}).description,
        "密码不能少于6位");
    auto answer = payload("/user/submit/reg", {{"phone", kNewPhone}, {"code", code}, {"pwd", " tillora7001 "}});
    EXPECT_EQ(answer["userinfo"]["phone"], kNewPhone);
    EXPECT_EQ(answer["userinfo"]["name"], "农友7001");
    // The whole answer is dumped and searched, so the password appears in no field.
    EXPECT_EQ(answer.dump().find("tillora7001"), std::string::npos) << "no password in an answer";

    EXPECT_EQ(error("/user/check/phone", {{"phone", kNewPhone}}).description, "该手机号已注册");
    // The same code offered for another phone is refused, so a code is tied to the phone it was
    // sent to.
    EXPECT_EQ(error("/user/submit/reg", {{"phone", "13700007002"}, {"code", code}, {"pwd", "tillora7001"}}).description,
        "验证码错误")
        << "a code belongs to its phone";
    signIn(kNewPhone, "tillora7001");
}

TEST_F(DemoAccountsTest, PasswordsAreCheckedAndResetWithACode)
{
    // A seeded user with another user's password gets the wrong-password refusal. Reset for an
    // unknown phone reports the missing user even though its code of "1" is also wrong, so the
    // user lookup comes first.
    EXPECT_EQ(error("/user/submit/login", {{"phone", "13800001002"}, {"pwd", "tillora1001"}}).description, "密码错误");
    EXPECT_EQ(
        error("/user/submit/resetpwd", {{"phone", "13700000000"}, {"code", "1"}, {"newpwd", "another1"}}).description,
        "用户不存在");
    const std::string code = codeFor("13800001002");
    // After reset the old password is refused and the new one signs in. Reusing the code gives the
    // wrong-code refusal, so a code serves once.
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
    // Reads the token cookie for the local host from the shared cookie store, or an empty string
    // if there is none. Equal values before and after show the reset kept the session's token.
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
    // Binding needs a session, so it is refused before any sign-in. The seed WeChat code then
    // signs in a user. Binding to an already registered phone is refused even with a valid code
    // for it. A successful bind keeps the WeChat user's id and makes the phone and password usable
    // for sign-in.
    EXPECT_EQ(error("/user/sns/bindphone", {{"phone", kNewPhone}}).description, "用户未登录");
    auto wechat = payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
    EXPECT_EQ(wechat["userinfo"]["name"], "微信农友");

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

// A platform's grant signs in only the account it was issued for, as the platform would confirm it.
TEST_F(DemoAccountsTest, SocialSignInTakesOnlyAGrantThePlatformIssuedForTheAccount)
{
    // qqInfo builds the info field as a JSON string holding the given access token. The cases pair
    // openids with tokens: a wrong token, the other account's token, and an unknown openid holding
    // a right token are all refused. Only the two matching pairs and the exact seed WeChat code
    // sign in.
    auto qqInfo = [](const std::string& token) {
        return kit::Value{{"access_token", token}, {"pf", "qzone"}, {"nickname", "老张"}}.dump();
    };
    struct Case {
        const char* path;
        kit::Value fields;
        bool signsIn;
    };
    const Case cases[] = {
        {"/user/sns/weixin", {{"code", "ANYCODE"}}, false},
        {"/user/sns/weixin", {{"code", std::string(kSeedWeChatCode) + "0"}}, false},
        {"/user/sns/weixin", {{"code", kSeedWeChatCode}}, true},
        {"/user/sns/qq", {{"userip", kSeedQQOpenId}, {"info", qqInfo("T")}}, false},
        {"/user/sns/qq", {{"userip", kSeedQQOpenId}, {"info", qqInfo(kSeedOtherQQToken)}}, false},
        {"/user/sns/qq", {{"userip", "QQ-OPENID-000000"}, {"info", qqInfo(kSeedQQToken)}}, false},
        {"/user/sns/qq", {{"userip", kSeedQQOpenId}, {"info", qqInfo(kSeedQQToken)}}, true},
        {"/user/sns/qq", {{"userip", kSeedOtherQQOpenId}, {"info", qqInfo(kSeedOtherQQToken)}}, true},
    };
    std::set<std::int64_t> users;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.fields.dump());
        // Signing out first means each case starts with no session, so a refused case can check
        // that none was made.
        post("/user/submit/logout"); // refused when nobody is signed in
        DemoAnswer answer = post(c.path, c.fields);
        ASSERT_EQ(answer.payload.has_value(), c.signsIn);
        if (!c.signsIn) {
            EXPECT_EQ(answer.error->description, "第三方用户不存在");
            EXPECT_TRUE(payload("/entrance")["userinfo"].is_null()) << "no session";
            continue;
        }
        users.insert((*answer.payload)["userinfo"]["id"].get<std::int64_t>());
        // Posting the same grant again must give the same id, and the set must end with three ids.
        // Two sign-ins of one account therefore never create two users.
        EXPECT_EQ(post(c.path, c.fields).payload.value_or(kit::Value())["userinfo"]["id"],
            (*answer.payload)["userinfo"]["id"])
            << "the same account again";
    }
    EXPECT_EQ(users.size(), 3u) << "one user per platform account";
    // Info that is not JSON is a parameter refusal, not a missing-user one.
    EXPECT_EQ(error("/user/sns/qq", {{"userip", kSeedQQOpenId}, {"info", "not json"}}).description, "参数错误");
}

// Sign-in trims a password as registration and reset do, Unicode blanks included.
TEST_F(DemoAccountsTest, APasswordEndingInAWideSpaceSignsInAsItWasSet)
{
    // The password is set with a trailing U+3000 ideographic space. Signing in with it, and with a
    // leading U+00A0 no-break space instead, both work, so every route trims both kinds of blank.
    payload("/user/submit/reg", {{"phone", kNewPhone}, {"code", codeFor(kNewPhone)}, {"pwd", "tillora7001\u3000"}});
    signIn(kNewPhone, "tillora7001\u3000");
    signIn(kNewPhone, "\u00a0tillora7001");
}

// The refusals' codes are the service's own, not codes the app's table gives other meanings.
TEST_F(DemoAccountsTest, CodeAndPasswordRefusalsCarryTheirOwnCodes)
{
    const std::string code = codeFor(kNewPhone);
    struct Case {
        kit::Value fields;
        std::int64_t errNo;
        const char* text;
    };
    // Each case pairs a refusal's numeric code with its text, and both are checked together for
    // the same registration request.
    const Case cases[] = {
        {{{"phone", kNewPhone}, {"code", code + "0"}, {"pwd", "tillora7001"}}, 100003, "验证码错误"},
        {{{"phone", kNewPhone}, {"code", code}, {"pwd", "12345"}}, 100010, "密码不能少于6位"},
    };
    for (const Case& c : cases) {
        const kit::Error refusal = error("/user/submit/reg", c.fields);
        EXPECT_EQ(refusal.code, c.errNo) << c.text;
        EXPECT_EQ(refusal.description, c.text);
    }
}

// Starts the service with a fixed SMS code, so every code it sends is that value.
class FixedSmsCodeTest : public DemoServiceTest {
protected:
    FixedSmsCodeTest() : DemoServiceTest(demo::DemoOptions{.smsCode = "2468"}) {}
};

// A scripted run types the fixed code; the gateway still prints and logs every SMS.
TEST_F(FixedSmsCodeTest, EveryCodeIsTheFixedOneAndStillReachesThePhone)
{
    ::testing::internal::CaptureStderr();
    // Stderr is captured around two sends, to show that each SMS is still logged in the usual form
    // with the fixed code.
    payload("/sms/code", {{"phone", kNewPhone}});
    payload("/sms/code", {{"phone", "13800001002"}});
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("SMS to " + std::string(kNewPhone) + ": 您的Tillora验证码是2468"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("SMS to 13800001002: 您的Tillora验证码是2468"), std::string::npos) << logged;
    EXPECT_EQ(service.lastSmsCode(kNewPhone), "2468");

    auto answer = payload("/user/submit/reg", {{"phone", kNewPhone}, {"code", "2468"}, {"pwd", "tillora7001"}});
    EXPECT_EQ(answer["userinfo"]["phone"], kNewPhone);
    // The fixed code is still refused for a phone that was never sent one.
    EXPECT_EQ(
        error("/user/submit/reg", {{"phone", "13700007002"}, {"code", "2468"}, {"pwd", "tillora7002"}}).description,
        "验证码错误")
        << "still only for a phone that was sent it";
}

} // namespace
