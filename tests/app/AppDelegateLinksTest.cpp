// Links opened into the running app, WeChat's call-back and push messages, through the entries the
// platform uses (kit::IncomingURL, the WeChat client, remote notifications).
#include "app/AppDelegate.h"

#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/device/RemoteNotifications.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/services/Push.h"
#include "kit/services/WeChat.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/IncomingURL.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace applinks {

constexpr const char* kWeChatId = "wx0123456789abcdef";

class AppLinksTest : public ::testing::Test {
protected:
    AppLinksTest()
    {
        std::ofstream(kit::dataHome() / "keys.json") << kit::Value{{"wechat_app_id", kWeChatId}}.dump();
        service.answerJSON("/entrance", R"({"errNo":0,"token":"t"})");
        service.answerJSON("/res", R"({"errNo":0,"plants":[]})");
        service.answerJSON("/question/latest2", R"({"errNo":0,"list":[]})");
        service.answerJSON("/usermsg/list2", R"({"errNo":0,"list":[]})");
        service.answerJSON("/user/sns/weixin", R"({"errNo":0,"userinfo":{"id":"41","name":"李四"}})");
        kit::PushService::setCurrent(std::make_shared<kit::LocalPushService>());
        registerMainStoryboard();
        registerPeopleScreens();
        kit::testing::advance(0); // the manual clock: transitions end when the test moves it
    }
    ~AppLinksTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    // Launches and waits for the start-up answer, which closes whatever is presented over the tabs.
    void launch()
    {
        delegate = AppDelegate::launch(kit::Value::object());
        ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
        settle();
    }

    static bool waitFor(const std::function<bool()>& done)
    {
        return kit::RunLoop::main().runUntil(done, tillora::test::kExchangeGuardSeconds);
    }
    static void settle() { kit::testing::advance(kit::TransitionDuration + 0.05); }

    std::vector<std::string> sentCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& request : service.requests())
            if (request.path == "/user/sns/weixin")
                codes.push_back(request.field("code").value_or("(none)"));
        return codes;
    }

    static std::shared_ptr<TLLoginViewController> loginInFront()
    {
        auto root = RootTabBarController.lock();
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
        return stack ? std::dynamic_pointer_cast<TLLoginViewController>(stack->viewControllers().front()) : nullptr;
    }

    tillora::test::AppService service;
    std::shared_ptr<AppDelegate> delegate;
};

// Any host; the first "id" counts, taken as it stands, and a link without one opens its screen with
// no id; the selected tab's stack takes the screen, after the entry answered.
TEST_F(AppLinksTest, QuestionAndUserLinksOpenOnTheSelectedStackOnALaterTurn)
{
    launch();
    struct Case {
        const char* address;
        std::size_t slot;
        bool question;
        kit::Value id;
    } cases[] = {
        {"tillor://open/q?id=123", 0, true, "123"},
        {"tillor://any.host/u?id=123", 0, false, "123"},
        {"tillor://x/q?from=push&id=123&id=9", 0, true, "123"},
        {"tillor://x/q?id=123", 3, true, "123"},
        {"tillor://x/q", 0, true, nullptr},
        {"tillor://x/q?qid=123", 0, true, nullptr},
        {"tillor://x/q?id=12a", 0, true, "12a"},
        {"tillor://x/u?id=", 0, false, ""},
        {"tillor://x/u?id=-5", 0, false, "-5"},
    };
    auto tabs = RootTabBarController.lock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        tabs->setSelectedIndex(c.slot);
        auto stack = CurrentNavigationController();
        ASSERT_EQ(stack, std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers()[c.slot]));
        ASSERT_EQ(stack->viewControllers().size(), 1u);

        EXPECT_TRUE(kit::IncomingURL::open(c.address));
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "pushed on a later turn";
        kit::testing::runUntilIdle();
        settle();
        ASSERT_EQ(stack->viewControllers().size(), 2u);
        auto* top = stack->topViewController();
        if (c.question) {
            auto* question = dynamic_cast<DDQbController*>(top);
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->qid(), c.id);
        } else {
            auto* card = dynamic_cast<DDNormalUserCardController*>(top);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->uid(), c.id);
        }
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(AppLinksTest, OtherPathsAndSchemesOpenNothing)
{
    launch();
    const char* addresses[] = {
        "tillor://x/a?id=123", // another path
        "tillor://q?id=123", // "q" in the host's place, no path
        "tillor://x/q/1?id=123",
        "https://x/q?id=123",
        "tillo://x/q?id=123",
        "not an address",
    };
    auto stack = CurrentNavigationController();
    ASSERT_NE(stack, nullptr);
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(kit::IncomingURL::open(address)) << "the app takes every address";
        kit::testing::runUntilIdle();
        settle();
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
}

// Question detail opened without an id asks the service anyway and shows its refusal.
TEST_F(AppLinksTest, AQuestionLinkWithoutAnIdShowsTheServicesRefusal)
{
    service.answerJSON("/question/detail2", R"({"errNo":100,"errmsg":"问题不存在"})");
    launch();
    auto stack = CurrentNavigationController();
    kit::IncomingURL::open("tillor://x/q");
    kit::testing::runUntilIdle();
    settle();
    auto& overlay = kit::StatusOverlay::shared();
    ASSERT_TRUE(waitFor([&] { return overlay.isVisible() && overlay.text() == "问题不存在"; }));
    EXPECT_EQ(overlay.mark(), kit::StatusOverlay::Mark::Error);
    auto sent = service.lastRequest("/question/detail2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("qid").value_or(""), "") << "no id to send";
    ASSERT_NE(dynamic_cast<DDQbController*>(stack->topViewController()), nullptr);
    stack->popToRootViewController(false);
    kit::testing::runUntilIdle();
}

// Only the whole identifier is WeChat's scheme, only a sign-in screen in front receives it, and it
// takes only the answer to an authorisation it asked for: a call-back forged by a link signs nobody
// in under the forger's account.
TEST_F(AppLinksTest, WeChatCallBackReachesOnlyTheSignInScreenInFrontThatAskedForIt)
{
    launch();
    auto wechat = std::dynamic_pointer_cast<kit::LocalWeChatClient>(kit::WeChatClient::current());
    ASSERT_NE(wechat, nullptr);
    std::string state;
    // The person has not answered in WeChat yet.
    wechat->setAuthoriser([&](const kit::WeChatAuthRequest& request, bool, auto) { state = request.state; });
    const std::string oauth = std::string(kWeChatId) + "://oauth?code=";
    kit::IncomingURL::open(oauth + "NotInFront&state=s");
    DDUserManager::sharedInstance().presentLoginController();
    settle();
    auto login = loginInFront();
    ASSERT_NE(login, nullptr);
    kit::IncomingURL::open(oauth + "Unasked&state=");

    login->actionViewDidSelectWeixinBtn(*TLThirdPartActionView::initWithFrame({}));
    EXPECT_FALSE(state.empty());
    for (const std::string& forged : {oauth + "Forged&state=", oauth + "Forged", oauth + "Forged&state=s",
             oauth + "Forged&state=" + state.substr(0, state.size() / 2), oauth + "Forged&state=" + state + "0"})
        kit::IncomingURL::open(forged);
    login->loginWithPhoneAction();
    settle();
    kit::IncomingURL::open(oauth + "PushedOver&state=" + state);
    login->navigationController()->popViewController(false);
    settle();
    kit::IncomingURL::open("wx0999://oauth?code=SamePrefix&state=" + state);
    kit::IncomingURL::open(std::string(kWeChatId) + "0://oauth?code=Longer&state=" + state);
    kit::IncomingURL::open(oauth + "C3&state=" + state);

    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().hasLogin(); }));
    settle();
    EXPECT_EQ(sentCodes(), std::vector<std::string>{"C3"});
    EXPECT_EQ(DDUserManager::sharedInstance().user()->name, "李四");
    EXPECT_EQ(loginInFront(), nullptr) << "signing in closes the sign-in screen";
}

// The WeChat app's answer to the landing's own request returns as a call-back address through the
// app's own entry, with the request's state.
TEST_F(AppLinksTest, WeChatAppAnswerComesBackThroughTheAppsEntry)
{
    launch();
    DDUserManager::sharedInstance().presentLoginController();
    settle();
    auto login = loginInFront();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(kit::WeChatClient::current()->isApiSupported());
    login->actionViewDidSelectWeixinBtn(*TLThirdPartActionView::initWithFrame({}));
    ASSERT_TRUE(waitFor([&] { return !sentCodes().empty(); }));
    EXPECT_FALSE(sentCodes()[0].empty());
    // The sign-in it sends runs to its end: waited for here, or it signs someone in during a later test.
    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().hasLogin(); }));
    EXPECT_EQ(DDUserManager::sharedInstance().user()->name, "李四");
}

// Whatever tab shows, the message list takes the payload: "mt" 0 shows the message dot, others hide it.
TEST_F(AppLinksTest, PushMessagesReachThePushLibraryAndTheMessageList)
{
    launch();
    const auto& dot = DDRedDotManager::sharedManager().msgTabRedDot();
    struct Case {
        kit::Value payload;
        bool dotHidden;
    } cases[] = {
        {{{"mt", 2}}, true},
        {{{"mt", 0}}, false},
        {{{"mt", 1}, {"aps", {{"alert", "新消息"}}}}, true},
        {kit::Value::object(), false},
    };
    kit::Value delivered = kit::Value::array();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        dot->setHidden(!c.dotHidden);
        kit::RemoteNotifications::current()->deliver(c.payload);
        kit::testing::runUntilIdle();
        EXPECT_EQ(dot->isHidden(), c.dotHidden);
        delivered.push_back(c.payload);
    }
    std::ifstream state(kit::dataHome() / kit::LocalPushService::stateFile);
    EXPECT_EQ(kit::Value::parse(state, nullptr, false)["received"], delivered);
}

} // namespace applinks
