/*
 * Tests the local share service's registration, sharing and sign-in. The fixture registers four
 * platform values, including the cast value 10, and its configurator fills credentials only for QQ
 * and Wechat. share, shareWith and signIn turn the callbacks into plain results by draining the
 * main loop. Answerer hooks let each test script the outcome. Without a share answerer, sharing
 * succeeds only for targets under a registered platform. Without a user answerer, sign-in falls
 * back to the qq account in device.json.
 */
#include "kit/services/Share.h"

#include "../device/DeviceTestSupport.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using kit::SharePlatform;
using kit::ShareState;

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removed so the sign-in fallback finds no account unless a test writes one.
        std::filesystem::remove(kit::dataHome() / "device.json");
        // The cast value 10 is kept as given, counted among the four registered platforms.
        service.registerApp("share-key",
            {SharePlatform::SinaWeibo, SharePlatform::Wechat, SharePlatform::QQ, static_cast<SharePlatform>(10)},
            [](SharePlatform platform, kit::ShareAppInfo& info) {
                if (platform == SharePlatform::QQ)
                    info = {"1104000000", "qq-key", "", "", "both"};
                if (platform == SharePlatform::Wechat)
                    info = {"wx93f97712c270e6ca", "", "wechat-secret", "", ""};
            });
    }

    std::pair<ShareState, std::optional<kit::Error>> share(SharePlatform target, const kit::ShareContent& content)
    {
        return shareWith(service, target, content);
    }

    std::pair<ShareState, std::optional<kit::Error>> shareWith(
        kit::ShareService& through, SharePlatform target, const kit::ShareContent& content)
    {
        std::optional<std::pair<ShareState, std::optional<kit::Error>>> report;
        through.share(target, content, [&](ShareState state, std::optional<kit::Error> error) {
            report = {state, error};
        });
        EXPECT_FALSE(report) << "reports come on the main loop";
        kit::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(report);
        // The fallback pair is used only when no report came, which the EXPECT_TRUE has already
        // flagged.
        return report.value_or(std::pair{ShareState::Begin, std::nullopt});
    }

    struct UserReport {
        ShareState state = ShareState::Begin;
        std::optional<kit::ShareUser> user;
        std::optional<kit::Error> error;
    };
    UserReport signIn(SharePlatform platform)
    {
        UserReport report;
        // If the callback never runs, the report keeps state Begin and no user.
        service.getUserInfo(platform, [&](ShareState state, auto user, auto error) { report = {state, user, error}; });
        kit::RunLoop::main().runUntilIdle();
        return report;
    }

    kit::LocalShareService service;
};

} // namespace

TEST_F(ShareTest, RegistrationKeepsThePlatformsAndTheirCredentials)
{
    EXPECT_TRUE(service.isRegistered());
    EXPECT_EQ(service.registeredPlatforms().size(), 4u);
    EXPECT_EQ(service.appInfo(SharePlatform::QQ)->authType, "both");
    EXPECT_EQ(service.appInfo(SharePlatform::Wechat)->appSecret, "wechat-secret");
    EXPECT_EQ(service.appInfo(SharePlatform::SinaWeibo)->appKey, "") << "configured with nothing";
    // QZone has no app info of its own, yet sharing to it succeeds later because QQ is registered.
    EXPECT_FALSE(service.appInfo(SharePlatform::QZone)) << "a sub-target is not a registered platform";
}

TEST_F(ShareTest, EachTargetReportsWhatThePersonDid)
{
    struct Case {
        SharePlatform target;
        ShareState state;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {SharePlatform::WechatSession, ShareState::Success, nullptr},
        {SharePlatform::WechatTimeline, ShareState::Cancel, nullptr},
        {SharePlatform::SinaWeibo, ShareState::Fail, "授权已过期"},
        {SharePlatform::QQFriend, ShareState::Success, nullptr},
        {SharePlatform::QZone, ShareState::Fail, "网络错误"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        service.setShareAnswerer(
            [&](SharePlatform target, const kit::ShareContent& content, kit::LocalShareService::ShareAnswer answer) {
                // Each call is recorded as target number, title and url, with "-" when the url is
                // absent, so the check below proves the answerer ran once with the content given.
                seen.push_back(
                    std::to_string(static_cast<int>(target)) + " " + content.title + " " + content.url.value_or("-"));
                // Error fields are domain, code and description; only the failing cases carry one.
                answer(c.state, c.reason ? std::optional(kit::Error{"share", 1, c.reason}) : std::nullopt);
            });
        auto [state, error] = share(c.target, {.text = "内容", .title = "标题", .url = "http://x/q?id=1"});
        EXPECT_EQ(state, c.state) << static_cast<int>(c.target);
        EXPECT_EQ(error.has_value(), c.reason != nullptr) << static_cast<int>(c.target);
        if (c.reason && error) {
            EXPECT_EQ(error->description, c.reason);
        }
        EXPECT_EQ(
            seen, (std::vector<std::string>{std::to_string(static_cast<int>(c.target)) + " 标题 http://x/q?id=1"}));
    }
}

TEST_F(ShareTest, WithoutAnAnswererSharingSucceedsButNotToAnUnregisteredPlatform)
{
    // No answerer is set, so the result comes from registration alone: QZone falls under the
    // registered QQ.
    EXPECT_EQ(share(SharePlatform::QZone, {}).first, ShareState::Success);

    kit::LocalShareService unregistered;
    EXPECT_EQ(shareWith(unregistered, SharePlatform::WechatSession, {}).first, ShareState::Fail);

    kit::LocalShareService wechatOnly;
    wechatOnly.registerApp("key", {SharePlatform::Wechat}, nullptr);
    // With a null configurator only Wechat is registered, so its timeline target succeeds and a QQ
    // target fails with a reason.
    EXPECT_EQ(shareWith(wechatOnly, SharePlatform::WechatTimeline, {}).first, ShareState::Success);
    auto [state, error] = shareWith(wechatOnly, SharePlatform::QQFriend, {});
    EXPECT_EQ(state, ShareState::Fail);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description.empty()) << "a reason to show";
}

TEST_F(ShareTest, SignInKeepsTheAuthorisationUntilItIsCancelled)
{
    kit::Value raw{{"openid", "OPENID1"}, {"access_token", "T0K3N"}, {"pf", "desktop_m_qq"}};
    service.setUserAnswerer([&](SharePlatform platform, kit::LocalShareService::UserAnswer answer) {
        EXPECT_EQ(platform, SharePlatform::QQ);
        // The credential's raw data must reach the caller unchanged, as checked below.
        answer(ShareState::Success, kit::ShareUser{"OPENID1", "老王", kit::ShareCredential{"OPENID1", "T0K3N", raw}},
            std::nullopt);
    });
    EXPECT_FALSE(service.hasAuthorized(SharePlatform::QQ));
    auto report = signIn(SharePlatform::QQ);
    EXPECT_EQ(report.state, ShareState::Success);
    ASSERT_TRUE(report.user && report.user->credential);
    EXPECT_EQ(report.user->uid, "OPENID1");
    EXPECT_EQ(report.user->credential->rawData, raw);
    EXPECT_TRUE(service.hasAuthorized(SharePlatform::QQ));

    service.cancelAuthorize(SharePlatform::QQ);
    // Cancelling a platform that never signed in is accepted and leaves QQ's state to the line
    // above.
    service.cancelAuthorize(SharePlatform::Wechat);
    EXPECT_FALSE(service.hasAuthorized(SharePlatform::QQ));
}

TEST_F(ShareTest, CancelledOrFailedSignInsKeepNothing)
{
    for (auto state : {ShareState::Cancel, ShareState::Fail}) {
        // The answerer captures the loop's state by reference and replies with an error only for
        // Fail.
        service.setUserAnswerer([&](SharePlatform, kit::LocalShareService::UserAnswer answer) {
            answer(state, std::nullopt,
                state == ShareState::Fail ? std::optional(kit::Error{"qq", 1, "拒绝"}) : std::nullopt);
        });
        auto report = signIn(SharePlatform::QQ);
        EXPECT_EQ(report.state, state);
        EXPECT_FALSE(report.user);
        // Neither outcome may leave the platform marked as authorised.
        EXPECT_FALSE(service.hasAuthorized(SharePlatform::QQ));
    }
}

TEST_F(ShareTest, WithoutAnAnswererTheAccountOfTheSettingsSignsIn)
{
    // No answerer and no device.json, so sign-in fails with an error.
    auto none = signIn(SharePlatform::QQ);
    EXPECT_EQ(none.state, ShareState::Fail);
    EXPECT_TRUE(none.error);

    // The token is taken from rawData's access_token, and rawData is passed on whole.
    writeDeviceJson(
        {{"qq", {{"uid", "QQUSER"}, {"nickname", "小李"}, {"rawData", {{"access_token", "abc"}, {"ret", 0}}}}}});
    auto report = signIn(SharePlatform::QQ);
    EXPECT_EQ(report.state, ShareState::Success);
    ASSERT_TRUE(report.user && report.user->credential);
    EXPECT_EQ(report.user->nickname, "小李");
    EXPECT_EQ(report.user->credential->token, "abc");
    EXPECT_EQ(report.user->credential->rawData["ret"], 0);
}
