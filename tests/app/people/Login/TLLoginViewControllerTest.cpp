/*
 * Tests the sign-in landing, TLLoginViewController, which the gate presents over the tabs, and its
 * ways in: phone sign-in, registration, the contact sheet, and WeChat or QQ sign-in from the
 * social sheet. SetUp makes local WeChat, share and URL-opener objects the current ones, then
 * opens the gate so each test starts on the landing. The local clients let a test choose each
 * authorisation's answer and record what was asked, and the fake service records the sign-in
 * requests. Device JSON written by a test sets which platforms count as installed and whether
 * WeChat supports its interface.
 */
#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/Widget/DDButton.h"
#include "app/people/Login/DDRealLoginController.h"
#include "app/people/Login/TLRegistAController.h"
#include "kit/device/URLOpener.h"
#include "kit/services/Share.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/people/Login/SignInFixture.h"
#include "tests/support/Alerts.h"

namespace loginscreen {

using kit::ShareState;
using tillora::test::alertButton;
using tillora::test::tapAlert;

// Records every address it is asked to open and reports success, so dialling is checked without
// leaving the process.
struct RecordingOpener : kit::URLOpener {
    bool openURL(const std::string& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

class LandingTest : public SignInFixture {
protected:
    void SetUp() override
    {
        SignInFixture::SetUp();
        wechat->registerApp("wxlanding");
        // Registered with the wxlanding id before being made current. The state test builds its
        // call-back addresses on that scheme.
        kit::WeChatClient::setCurrent(wechat);
        // Registers WeChat and QQ, giving each platform the same app id through the configurator.
        share->registerApp("key", {kit::SharePlatform::Wechat, kit::SharePlatform::QQ},
            [](kit::SharePlatform, kit::ShareAppInfo& info) { info.appId = "id"; });
        kit::ShareService::setCurrent(share);
        kit::URLOpener::setCurrent(opener);
        // The gate comes last, once the clients are current, so each test starts with the landing
        // presented.
        gate();
    }

    std::shared_ptr<TLLoginViewController> landing() const
    {
        // The landing is the root of the sign-in stack. The cast gives null if another screen is
        // there.
        return std::dynamic_pointer_cast<TLLoginViewController>(signInStack()->viewControllers().front());
    }

    std::shared_ptr<TLThirdPartActionView> sheet() const
    {
        // Searches visible and hidden views, so a sheet still in the window while hidden is found
        // too. Null when there is none.
        auto sheets = kit::testing::findViews<TLThirdPartActionView>(*window, kit::testing::Visibility::Any);
        return sheets.empty() ? nullptr : sheets.front();
    }

    // The QQ user the share library reports for the next sign-in.
    void qqReports(ShareState state, std::optional<kit::ShareUser> user, std::optional<kit::Error> error = {})
    {
        // Each QQ user request records its platform and answers at once with the given state, user
        // and error.
        share->setUserAnswerer(
            [this, state, user, error](kit::SharePlatform platform, kit::LocalShareService::UserAnswer answer) {
                askedPlatforms.push_back(platform);
                answer(state, user, error);
            });
    }

    // The clock stops once the platform is chosen, so the overlay's message stays until seen.
    void chooseOnSheet(const std::string& platform)
    {
        settle();
        tapText("社交帐号登录");
        settle();
        // The platform's name under its picture takes the touch too.
        tapText(platform);
    }

    std::shared_ptr<kit::LocalWeChatClient> wechat = std::make_shared<kit::LocalWeChatClient>();
    std::shared_ptr<kit::LocalShareService> share = std::make_shared<kit::LocalShareService>();
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::vector<kit::SharePlatform> askedPlatforms;
};

// The credential carries pf "desktop_m_qq". The QQ test expects "qzone" in what is sent, so the
// screen replaces it before sending.
const kit::ShareUser kQQUser{"QQ-OPENID", "老张",
    kit::ShareCredential{"QQ-OPENID", "T0", {{"access_token", "T0"}, {"pf", "desktop_m_qq"}, {"expires_in", 7776000}}}};

TEST_F(LandingTest, TheLandingShowsItsWaysInWithoutTheBar)
{
    EXPECT_TRUE(signInStack()->isNavigationBarHidden());
    for (const char* text : {"与数以百万的朋友一同参与线上讨论\n感受最为精彩的农业互联网生活体验",
             "创建您的Tillora帐号", "通过手机号登录", "社交帐号登录", "或", "注册登录遇到问题"}) {
        auto view = findOnScreen(text);
        ASSERT_NE(view, nullptr) << text;
        EXPECT_TRUE(kit::testing::isVisible(*view)) << text;
    }
    tapText("通过手机号登录");
    settle();
    EXPECT_NE(dynamic_cast<DDRealLoginController*>(signInStack()->topViewController()), nullptr);
    EXPECT_FALSE(signInStack()->isNavigationBarHidden()) << "pushed screens have their bar";
    signInStack()->popViewController(false);
    settle();
    EXPECT_TRUE(signInStack()->isNavigationBarHidden());

    tapText("创建您的Tillora帐号");
    settle();
    auto regist = dynamic_cast<TLRegistAController*>(signInStack()->topViewController());
    ASSERT_NE(regist, nullptr);
    // Registration opens the phone step with the availability check on, not as a
    // forgotten-password step.
    EXPECT_TRUE(regist->checkPhoneAvaiable());
    EXPECT_FALSE(regist->isFromForgetPwd());
}

// A way in tapped while the sign-in stack is still sliding up still gets its bar back.
TEST_F(SignInFixture, AScreenOpenedWhileTheLandingSlidesUpHasItsBar)
{
    // Each pair is a landing button and the title of the screen it pushes.
    const std::pair<const char*, const char*> cases[] = {
        {"通过手机号登录", "手机号登录"}, {"创建您的Tillora帐号", "填写手机号"}};
    for (auto [button, title] : cases) {
        SCOPED_TRACE(button);
        // Gates with an empty action and moves the clock only 0.3 seconds, so the presentation is
        // still running when the button is tapped.
        DDUserManager::sharedInstance().operationAfterLogin([] {});
        kit::testing::advance(0.3);
        auto stack = signInStack();
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(stack->isAppearing());
        tapText(button);
        settle();
        // Only the landing and the pushed screen. The bar must show for the pushed one, even
        // though the landing hides it as it appears.
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        EXPECT_FALSE(stack->isNavigationBarHidden());
        EXPECT_EQ(stack->navigationBar().titleLabel().text(), title);
        auto back = findOnScreen("返回");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(kit::testing::isVisible(*back));
        EXPECT_TRUE(stack->topViewController()->isVisible());
        // Dismissed so the next case presents a fresh stack.
        stack->dismissViewController(false);
        settle();
    }
}

TEST_F(LandingTest, ClosingLeavesTheGatedActionForTheNextSignIn)
{
    // login_close is the view name of the landing's close control.
    auto close = kit::testing::findViewByName(*window, "login_close");
    ASSERT_NE(close, nullptr);
    kit::testing::tap(*close);
    settle();
    EXPECT_EQ(signInStack(), nullptr);
    EXPECT_EQ(*gatedRuns, 0);
    // Setting a user and calling the finish block runs the kept action, which shows that closing
    // did not drop it.
    DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", "7"}}));
    DDUserManager::sharedInstance().callLoginFinishBLock();
    settle();
    EXPECT_EQ(*gatedRuns, 1);
}

TEST_F(LandingTest, OnlyTheCallButtonOfTheContactSheetDials)
{
    // Cancel first, then the call button. Only the second opens an address.
    for (const char* button : {"取消", "呼叫400-6171717"}) {
        tapText("注册登录遇到问题");
        settle();
        EXPECT_NE(alertButton("联系我们"), nullptr);
        tapAlert(button);
    }
    // The opened address is the tel: form of the number on the button, without its dash.
    EXPECT_EQ(opener->opened, std::vector<std::string>{"tel:4006171717"});
}

// Only installed platforms show; a missing one leaves the other where it stands.
TEST_F(LandingTest, TheSocialSheetShowsTheInstalledPlatforms)
{
    struct Case {
        bool wechat, qq;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wechat " << c.wechat << " qq " << c.qq);
        writeDeviceJson({{"wechat", {{"installed", c.wechat}}}, {"qq", {{"installed", c.qq}}}});
        tapText("社交帐号登录");
        settle();
        auto shown = sheet();
        // With neither platform installed, the tap shows no sheet.
        if (!c.wechat && !c.qq) {
            EXPECT_EQ(shown, nullptr);
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(kit::testing::isVisible(*shown->weixinBtn()), c.wechat);
        EXPECT_EQ(kit::testing::isVisible(*shown->qqBtn()), c.qq);
        const double width = shown->holderView()->bounds().width();
        // Each button keeps its slot whether or not the other shows: QQ at three quarters of the
        // width less 10, WeChat at one quarter plus 10.
        EXPECT_DOUBLE_EQ(shown->qqBtn()->frame().midX(), width * 0.75 - 10);
        EXPECT_DOUBLE_EQ(shown->weixinBtn()->frame().midX(), width * 0.25 + 10);
        // The panel sits flush with the window's bottom, at the fixed panel height.
        EXPECT_DOUBLE_EQ(shown->holderView()->frame().maxY(), window->bounds().height());
        EXPECT_DOUBLE_EQ(shown->holderView()->frame().height(), TLThirdPartActionView::kPanelHeight);
        tapText("取消");
        settle();
        EXPECT_EQ(sheet(), nullptr);
    }
}

// Through WeChat's web page (WeChat without support for the interface) the answer comes back to the
// landing; an approved code signs in, a cancelled one sends nothing.
TEST_F(LandingTest, WeChatSignInSendsTheApprovedCode)
{
    // apiSupported false sends the authorisation through the web page, as the recorded "web"
    // shows.
    writeDeviceJson({{"wechat", {{"apiSupported", false}}}});
    std::vector<std::string> asked;
    // Starts as a user cancel with no code. The authoriser captures it by reference, so the
    // reassignment below changes the second answer.
    kit::WeChatAuthResponse reply{kit::WeChatErrorUserCancel, "", ""};
    wechat->setAuthoriser([&](const kit::WeChatAuthRequest& request, bool viaWebPage, auto answer) {
        asked.push_back(request.scope + (viaWebPage ? " web" : " app"));
        answer(reply);
    });
    chooseOnSheet("微信");
    settle();
    EXPECT_EQ(sheet(), nullptr) << "the sheet hides";
    EXPECT_EQ(asked, std::vector<std::string>{"snsapi_userinfo web"});
    // A cancelled authorisation sends no sign-in request.
    EXPECT_TRUE(service.requests("/user/sns/weixin").empty());

    service.answerJSON("/user/sns/weixin", R"({"errNo":0,"userinfo":{"id":"41","name":"李四"}})");
    reply = {kit::WeChatSuccess, "CODE1", ""};
    chooseOnSheet("微信");
    waitForRequests("/user/sns/weixin", 1);
    EXPECT_EQ(service.requests("/user/sns/weixin").back().field("code"), "CODE1");
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(currentUser()->uid(), 41);
    EXPECT_EQ(signInStack(), nullptr);
    EXPECT_EQ(*gatedRuns, 1);
}

TEST_F(LandingTest, QQSignInSendsTheUserAndItsCredentialAsQzone)
{
    service.answerJSON("/user/sns/qq", R"({"errNo":0,"userinfo":{"id":"52","name":"老张"}})");
    qqReports(ShareState::Success, kQQUser);
    chooseOnSheet("QQ");
    EXPECT_EQ(askedPlatforms, std::vector<kit::SharePlatform>{kit::SharePlatform::QQ});
    waitForRequests("/user/sns/qq", 1);
    auto sent = service.requests("/user/sns/qq").back();
    EXPECT_EQ(sent.field("userip"), "QQ-OPENID");
    // The info field is the credential's raw data as JSON, with pf replaced by "qzone" and the
    // other keys unchanged.
    EXPECT_EQ(kit::Value::parse(sent.field("info").value_or("")),
        (kit::Value{{"access_token", "T0"}, {"pf", "qzone"}, {"expires_in", 7776000}}));
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(currentUser()->uid(), 52);
    EXPECT_EQ(*gatedRuns, 1);
}

TEST_F(LandingTest, QQFailureShowsTheLibrarysReasonAndCancellationOrNoCredentialSendNothing)
{
    qqReports(ShareState::Fail, std::nullopt, kit::Error{"kit.share", 204, "授权失败"});
    chooseOnSheet("QQ");
    waitForOverlay("授权失败");

    // Shown by hand so the cancel case must be seen to hide it.
    kit::StatusOverlay::shared().show();
    qqReports(ShareState::Cancel, std::nullopt);
    chooseOnSheet("QQ");
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());

    // Success without a credential sends nothing either. All three choices asked the library, yet
    // no request went out.
    qqReports(ShareState::Success, kit::ShareUser{"QQ-OPENID", "老张", std::nullopt});
    chooseOnSheet("QQ");
    EXPECT_EQ(askedPlatforms.size(), 3u);
    EXPECT_TRUE(service.requests("/user/sns/qq").empty());
}

// An answer without a user that maps is a failed sign-in: "登录失败", the landing and the gated
// action stay. A refused request shows the service's reason.
TEST_F(LandingTest, ASocialAnswerWithoutAUsableUserFails)
{
    qqReports(ShareState::Success, kQQUser);
    // Three answers lack a usable user: no userinfo, an array in its place, and a user whose sex
    // is an object, which fails mapping.
    struct Case {
        const char* answer;
        const char* message;
    } cases[] = {
        {R"({"errNo":0})", "登录失败"},
        {R"({"errNo":0,"userinfo":[1,2]})", "登录失败"},
        {R"({"errNo":0,"userinfo":{"id":"52","sex":{"v":1}}})", "登录失败"},
        {R"({"errNo":100603,"errmsg":"用户不存在"})", "用户不存在"},
    };
    // Counts requests across cases, because the service keeps every one.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.answerJSON("/user/sns/qq", c.answer);
        chooseOnSheet("QQ");
        waitForRequests("/user/sns/qq", ++sent);
        waitForOverlay(c.message);
        settle();
        EXPECT_EQ(currentUser(), nullptr);
        EXPECT_NE(signInStack(), nullptr);
        EXPECT_EQ(*gatedRuns, 0);
    }
}

// Two authorisations answered at once: one sign-in goes out.
TEST_F(LandingTest, TwoQuickAnswersSignInOnce)
{
    service.answerJSON("/user/sns/weixin", R"({"errNo":0,"userinfo":{"id":"41"}})");
    service.hold("/user/sns/weixin");
    writeDeviceJson({{"wechat", {{"apiSupported", false}}}});
    // Answers are stored, not given, so both authorisations are out before either replies.
    std::vector<kit::LocalWeChatClient::Answer> answers;
    wechat->setAuthoriser([&](const kit::WeChatAuthRequest&, bool, auto answer) { answers.push_back(answer); });
    chooseOnSheet("微信");
    chooseOnSheet("微信");
    ASSERT_EQ(answers.size(), 2u);
    // Both succeed with different codes. Only one sign-in request may follow.
    answers[0]({kit::WeChatSuccess, "CODE1", ""});
    answers[1]({kit::WeChatSuccess, "CODE2", ""});
    waitForRequests("/user/sns/weixin", 1);
    service.release("/user/sns/weixin");
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(service.requests("/user/sns/weixin").size(), 1u);
    EXPECT_EQ(*gatedRuns, 1);
}

// Each authorisation asks with a random state of its own and takes only the answer that carries it,
// once: an answered state is not taken again.
TEST_F(LandingTest, EachAuthorisationHasItsOwnStateAndIsAnsweredOnce)
{
    service.answerJSON("/user/sns/weixin", R"({"errNo":0,"userinfo":{"id":"41"}})");
    // As the app's entry does: call-backs go to the landing while it is in front.
    wechat->setCallbackOpener([this](const std::string& address) {
        // Hands call-back addresses to the landing only while it is on top of the sign-in stack.
        // Otherwise they are dropped.
        if (auto stack = signInStack())
            if (auto* front = dynamic_cast<TLLoginViewController*>(stack->topViewController()))
                wechat->handleOpenURL(address, *front);
    });
    std::vector<kit::WeChatAuthRequest> asked;
    std::vector<kit::LocalWeChatClient::Answer> answers;
    wechat->setAuthoriser([&](const kit::WeChatAuthRequest& request, bool, auto answer) {
        asked.push_back(request);
        answers.push_back(answer);
    });
    chooseOnSheet("微信");
    chooseOnSheet("微信");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_GE(asked[0].state.size(), 32u) << "128 random bits";
    // The two authorisations must not share a state.
    EXPECT_NE(asked[0].state, asked[1].state);

    const std::string first = asked[0].state;
    // The cancel with the first state answers that authorisation. The replay with a code and the
    // same state is then refused.
    wechat->handleOpenURL("wxlanding://oauth?errCode=-2&state=" + first, *landing());
    wechat->handleOpenURL("wxlanding://oauth?code=REPLAYED&state=" + first, *landing());
    settle();
    EXPECT_TRUE(service.requests("/user/sns/weixin").empty()) << "the first was answered (cancelled) already";

    answers[1]({kit::WeChatSuccess, "CODE2", ""}); // through the WeChat app's call-back, with its state
    waitForRequests("/user/sns/weixin", 1);
    EXPECT_EQ(service.requests("/user/sns/weixin").back().field("code"), "CODE2");
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    EXPECT_EQ(currentUser()->uid(), 41);
}

// The landing closed while a social sign-in is out: the sign-in runs to its end, and its user
// signs in and gets the gated action.
TEST_F(LandingTest, ClosingTheLandingWhileASocialSignInIsOutStillSignsIn)
{
    writeDeviceJson({{"wechat", {{"apiSupported", false}}}});
    qqReports(ShareState::Success, kQQUser);
    struct Case {
        const char* platform;
        const char* path;
    } cases[] = {{"微信", "/user/sns/weixin"}, {"QQ", "/user/sns/qq"}};
    int signIns = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        service.answerJSON(c.path, R"({"errNo":0,"userinfo":{"id":"41"}})");
        service.hold(c.path);
        // After the first case signs in, the stack is gone, so the second case opens the gate
        // again and adds another kept action.
        if (!signInStack())
            gate();
        chooseOnSheet(c.platform);
        waitForRequests(c.path, 1);
        settle(); // the sheet has gone
        // Watched to prove that closing destroyed the landing before the answer arrives.
        std::weak_ptr<TLLoginViewController> gone = landing();
        kit::testing::tap(*kit::testing::findViewByName(*window, "login_close"));
        settle();
        ASSERT_EQ(signInStack(), nullptr);
        ASSERT_TRUE(gone.expired()) << "the landing is still there";
        service.release(c.path);
        ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
        settle();
        EXPECT_EQ(currentUser()->uid(), 41);
        // Each signed-in case adds exactly one more run of the gated action.
        EXPECT_EQ(*gatedRuns, ++signIns);
        // Signs out so the next case waits for a sign-in of its own.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    }
}

} // namespace loginscreen
