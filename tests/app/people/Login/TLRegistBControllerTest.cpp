/*
 * Tests the verification-code step, TLRegistBController, and its binding and password-reset
 * subclasses. make picks the class and open gives it a fixed phone number. Registration and reset
 * go over the landing; binding first signs in a user and goes into that user's own stack, and its
 * tests tell a return to the root from a single pop by that stack's size. Cases fill the code and
 * password fields, tap the main button, and check the request the fake service recorded, the
 * signed-in user, the gated-action counter and the stacks. The countdown is driven by advancing
 * the run loop's clock.
 */
#include "app/people/Login/DDRestPwdController.h"
#include "app/people/Login/TLAcquireVerifyController.h"
#include "app/people/Login/TLRegistBController.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/discovery/DDWebViewController.h"
#include "kit/foundation/Timer.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/people/Login/SignInFixture.h"

namespace codestep {

// The test user's name differs from the one binding signs in beforehand, so waiting for this name
// shows the answer's user was adopted.
const char* const kSignedIn = R"({"errNo":0,"userinfo":{"id":"1009","name":"新农友"}})";

enum class Variant { Registration, Binding, Reset };

// Every variant is returned as the base class, so the tests use one interface for all three.
std::shared_ptr<TLRegistBController> make(Variant variant)
{
    switch (variant) {
    case Variant::Binding:
        return std::make_shared<TLAcquireVerifyController>();
    case Variant::Reset:
        return std::make_shared<DDRestPwdController>();
    default:
        return std::make_shared<TLRegistBController>();
    }
}

class CodeStepTest : public SignInFixture {
protected:
    // Registration and reset sit over the landing; binding sits in the signed-in user's own stack.
    std::shared_ptr<TLRegistBController> open(Variant variant = Variant::Registration)
    {
        screen = make(variant);
        // Each variant gets the same number, which the submit tests later expect in the request's
        // phone field.
        screen->setPhoneNum("13800001009");
        if (variant == Variant::Binding) {
            // Binding runs with a user already signed in, here id 1009 named 老农友.
            DDUserManager::sharedInstance().triggerUserKovWithUser(
                TLModel::modelOfClass<DDUser>({{"id", "1009"}, {"name", "老农友"}}));
            // A plain screen goes under the code step, so going back from the step alone leaves
            // the stack one deeper than its root.
            stack->pushViewController(std::make_shared<kit::ViewController>(), false);
            stack->pushViewController(screen, false);
            kit::testing::runUntilIdle();
            return screen;
        }
        return pushOverLanding(screen);
    }

    void fill(const std::string& code, const std::string& password)
    {
        screen->vcodeField()->setText(code);
        screen->pwdField()->setText(password);
    }

    // The resend button's Normal title carries the countdown text.
    std::string resendTitle() const { return screen->resendBtn()->titleForState(kit::ControlState::Normal); }

    // Kept so the helpers and the cases reach the current screen; resetting it lets the screen be
    // released.
    std::shared_ptr<TLRegistBController> screen;
};

TEST_F(CodeStepTest, EachVariantItsTextsAndTheTermsLink)
{
    struct Case {
        Variant variant;
        const char* title;
        const char* button;
        const char* placeholder;
    } cases[] = {
        {Variant::Registration, "手机号登录", "注册", "请输入密码"},
        {Variant::Binding, "获取验证码", "完成", "请输入密码"},
        {Variant::Reset, "重置密码", "重置", "请输入新密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Signs out first, so no case sees the user that an earlier binding case signed in.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        open(c.variant);
        EXPECT_EQ(screen->title(), c.title);
        EXPECT_EQ(screen->loginBtn()->titleForState(kit::ControlState::Normal), c.button);
        // The main button starts disabled until the password is long enough.
        EXPECT_FALSE(screen->loginBtn()->isEnabled());
        EXPECT_EQ(screen->pwdField()->placeholder(), c.placeholder);
        EXPECT_TRUE(screen->pwdField()->isSecureTextEntry());
        EXPECT_TRUE(screen->vcodeField()->isFirstResponder());
        EXPECT_TRUE(kit::testing::isVisible(*screen->readLable()));
        EXPECT_TRUE(kit::testing::isVisible(*screen->agreementBtn()));
        EXPECT_EQ(screen->isBoundPhone(), c.variant == Variant::Binding);
        // Pops the step; only the variants opened over the landing also have a sign-in stack to
        // dismiss.
        screen->navigationController()->popViewController(false);
        if (auto stack = signInStack())
            stack->dismissViewController(false);
        settle();
    }
}

TEST_F(CodeStepTest, TheTermsOpenInTheWebScreen)
{
    open();
    tapText("Tillora登录协议");
    settle();
    auto terms = dynamic_cast<DDWebViewController*>(signInStack()->topViewController());
    ASSERT_NE(terms, nullptr);
    // The terms screen goes onto the sign-in stack with this fixed address and title.
    EXPECT_EQ(terms->url(), "http://web.example/h5/user/terms?fr=ios");
    EXPECT_EQ(terms->titleStr(), "Tillora用户协议");
}

TEST_F(CodeStepTest, SendAgainWaitsSixtySecondsOnTheRunLoopsClock)
{
    open();
    EXPECT_EQ(resendTitle(), "60秒后重新发送");
    EXPECT_FALSE(screen->resendBtn()->isEnabled());
    // Fifty-nine seconds take the count from 60 to 1; one more reaches zero, which enables the
    // button and stops the timer.
    kit::testing::advance(59);
    EXPECT_EQ(resendTitle(), "1秒后重新发送");
    EXPECT_FALSE(screen->resendBtn()->isEnabled());
    kit::testing::advance(1);
    EXPECT_EQ(resendTitle(), "重新发送");
    EXPECT_TRUE(screen->resendBtn()->isEnabled());
    EXPECT_EQ(screen->seconds(), 0);
    EXPECT_FALSE(screen->timer()->isValid()) << "nothing left to count";
    // The test expects a negative count to be stored as zero.
    screen->setSeconds(-1);
    EXPECT_EQ(screen->seconds(), 0);
}

TEST_F(CodeStepTest, AFailedSendAgainStaysReadyAndASuccessfulOneCountsFromSixty)
{
    open();
    // Runs the first countdown out so the resend button can be tapped.
    kit::testing::advance(60);
    service.answerJSON("/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})");
    tapText("重新发送");
    waitForOverlay("发送太频繁");
    EXPECT_EQ(resendTitle(), "重新发送");
    EXPECT_TRUE(screen->resendBtn()->isEnabled());

    service.answerJSON("/sms/code", R"({"errNo":0})");
    tapText("重新发送");
    ASSERT_TRUE(waitFor([&] { return !screen->resendBtn()->isEnabled(); }));
    EXPECT_EQ(resendTitle(), "60秒后重新发送");
    // Two requests in total: the step sends no code just by opening, so these are the two resends.
    EXPECT_EQ(service.requests("/sms/code").size(), 2u);
    EXPECT_EQ(service.requests("/sms/code").back().field("phone"), "13800001009");
    kit::testing::advance(1);
    EXPECT_EQ(resendTitle(), "59秒后重新发送");
}

// Two taps on "重新发送" ask once, and back while it is out, a refusal still says why no code comes.
TEST_F(CodeStepTest, SendAgainGoesOnceAndRunsToItsEndAfterTheScreenIsLeft)
{
    open();
    kit::testing::advance(60);
    service.answerJSON("/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})");
    service.hold("/sms/code");
    // The second tap comes while the first request is held; only one request may be recorded.
    tapText("重新发送");
    tapText("重新发送");
    waitForRequests("/sms/code", 1);
    leave(screen);
    service.release("/sms/code");
    // The refusal is still shown after the screen has gone.
    waitForOverlay("发送太频繁");
    EXPECT_EQ(service.requests("/sms/code").size(), 1u);
}

TEST_F(CodeStepTest, TheMainButtonWaitsForSixCharactersAfterTrimming)
{
    open();
    for (auto [password, enabled] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"  12345  ", false}, {"123456", true}, {" 12345\n", false}, {"密码密码密码", true}}) {
        screen->pwdField()->setText(password);
        EXPECT_EQ(screen->loginBtn()->isEnabled(), enabled) << password;
    }
}

TEST_F(CodeStepTest, ACodeOfSpacesIsAskedFor)
{
    open();
    // Spaces trim to an empty code, which is refused on the screen with no request.
    fill("   ", "secret1");
    tapText("注册");
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "请填写验证码");
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
    settle();
    EXPECT_TRUE(service.requests("/user/submit/reg").empty());
}

// Each variant sends the trimmed code and password with the number to its own path, then signs in:
// the gated action runs once and the sign-in stack closes; binding goes back to its stack's root.
TEST_F(CodeStepTest, EachVariantSubmitsToItsPathAndSignsIn)
{
    struct Case {
        Variant variant;
        const char* path;
        // Reset sends its password as newpwd; the others send it as pwd.
        const char* passwordKey;
        const char* button;
    } cases[] = {
        {Variant::Registration, "/user/submit/reg", "pwd", "注册"},
        {Variant::Reset, "/user/submit/resetpwd", "newpwd", "重置"},
        {Variant::Binding, "/user/sns/bindphone", "pwd", "完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        *gatedRuns = 0;
        service.answerJSON(c.path, kSignedIn);
        open(c.variant);
        // Both values are padded with spaces so the test can see they are trimmed before sending.
        fill(" 4321 ", " secret1 ");
        tapText(c.button);
        waitForRequests(c.path, 1);
        auto sent = service.requests(c.path).back();
        EXPECT_EQ(sent.field("code"), "4321");
        EXPECT_EQ(sent.field(c.passwordKey), "secret1");
        EXPECT_EQ(sent.field("phone"), "13800001009");
        const bool binding = c.variant == Variant::Binding;
        ASSERT_TRUE(waitFor([&] { return currentUser() && currentUser()->name == "新农友"; }));
        settle();
        // The answer's string id "1009" becomes uid 1009.
        EXPECT_EQ(currentUser()->uid(), 1009);
        EXPECT_EQ(signInStack(), nullptr);
        EXPECT_EQ(*gatedRuns, binding ? 0 : 1);
        if (binding) {
            EXPECT_EQ(stack->viewControllers().size(), 1u) << "back at the root";
        }
        screen.reset();
    }
}

// An answer without a user that maps is a failed sign-in: the user and the gated action stay;
// registration keeps its screen, binding still goes back to the root.
TEST_F(CodeStepTest, AnAnswerWithoutAUsableUserIsAFailedSignIn)
{
    for (Variant variant : {Variant::Registration, Variant::Binding}) {
        for (const char* answer : {R"({"errNo":0})", R"({"errNo":0,"userinfo":"1009"})",
                 R"({"errNo":0,"userinfo":{"id":"1009","sex":{"v":1}}})", R"({"errNo":0,"userinfo":{}})"}) {
            SCOPED_TRACE(answer);
            const char* path = variant == Variant::Binding ? "/user/sns/bindphone" : "/user/submit/reg";
            service.answerJSON(path, answer);
            open(variant);
            auto before = currentUser();
            fill("4321", "secret1");
            tapText(variant == Variant::Binding ? "完成" : "注册");
            waitForOverlay("登录失败");
            settle();
            EXPECT_EQ(currentUser(), before);
            EXPECT_EQ(*gatedRuns, 0);
            if (variant == Variant::Registration) {
                EXPECT_EQ(screen->navigationController()->topViewController(), screen.get());
                EXPECT_NE(signInStack(), nullptr);
                // Pops back so the next case can dismiss the sign-in stack.
                screen->navigationController()->popToRootViewController(false);
            } else {
                EXPECT_EQ(stack->viewControllers().size(), 1u) << "back at the root";
            }
            if (auto stack = signInStack())
                stack->dismissViewController(false);
            settle();
        }
    }
}

TEST_F(CodeStepTest, AFailedSubmitKeepsTheInput)
{
    service.answerJSON("/user/submit/resetpwd", R"({"errNo":100301,"errmsg":"验证码错误"})");
    open(Variant::Reset);
    fill("4321", "secret1");
    tapText("重置");
    waitForOverlay("验证码错误");
    // A refused submit keeps both fields and the screen, so the user can correct and send again.
    EXPECT_EQ(screen->vcodeField()->text(), "4321");
    EXPECT_EQ(screen->pwdField()->text(), "secret1");
    EXPECT_EQ(signInStack()->topViewController(), screen.get());
}

TEST_F(CodeStepTest, TwoQuickTapsRegisterOnce)
{
    service.answerJSON("/user/submit/reg", kSignedIn);
    service.hold("/user/submit/reg");
    open();
    fill("4321", "secret1");
    tapText("注册");
    tapText("注册");
    waitForRequests("/user/submit/reg", 1);
    service.release("/user/submit/reg");
    ASSERT_TRUE(waitFor([&] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(service.requests("/user/submit/reg").size(), 1u);
    // One submit gives one sign-in, so the gated action runs once.
    EXPECT_EQ(*gatedRuns, 1);
}

// Back while the submit is out: it runs to its end, so a user in the answer still signs in (and gets
// the gated action), an answer without one still says "登录失败", and no stack is popped under the
// user, who has gone back already.
TEST_F(CodeStepTest, GoingBackWhileTheSubmitIsOutStillSignsIn)
{
    struct Case {
        Variant variant;
        const char* path;
        const char* button;
        const char* answer;
        bool signsIn;
    } cases[] = {
        {Variant::Registration, "/user/submit/reg", "注册", kSignedIn, true},
        {Variant::Reset, "/user/submit/resetpwd", "重置", kSignedIn, true},
        {Variant::Binding, "/user/sns/bindphone", "完成", kSignedIn, true},
        {Variant::Registration, "/user/submit/reg", "注册", R"({"errNo":0})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        *gatedRuns = 0;
        service.answerJSON(c.path, c.answer);
        service.hold(c.path);
        const auto sent = service.requests(c.path).size();
        open(c.variant);
        const bool binding = c.variant == Variant::Binding;
        fill("4321", "secret1");
        tapText(c.button);
        waitForRequests(c.path, sent + 1);
        leave(screen);
        service.release(c.path);
        if (c.signsIn) {
            ASSERT_TRUE(waitFor([] { return currentUser() && currentUser()->name == "新农友"; }));
            settle();
            EXPECT_EQ(signInStack(), nullptr);
            EXPECT_EQ(*gatedRuns, binding ? 0 : 1);
        } else {
            waitForOverlay("登录失败");
            settle();
            EXPECT_EQ(currentUser(), nullptr);
            EXPECT_NE(signInStack(), nullptr);
        }
        // Going back popped only the code step, so binding's stack keeps the plain screen above
        // the root; a completed binding would have reached the root.
        EXPECT_EQ(stack->viewControllers().size(), binding ? 2u : 1u);
        if (auto stack = signInStack())
            stack->dismissViewController(false);
        // Leaves the user's stack at its root for the next case.
        stack->popToRootViewController(false);
        settle();
    }
}

// The countdown's timer keeps neither itself nor the screen once the screen has gone.
TEST_F(CodeStepTest, TheTimerEndsWithItsScreen)
{
    open();
    // A weak pointer, so the check below sees whether anything still keeps the screen alive.
    std::weak_ptr<TLRegistBController> watched = screen;
    // The timer is held here so it can still be asked whether it is valid after the screen has
    // gone.
    auto timer = screen->timer();
    ASSERT_TRUE(timer->isValid());
    signInStack()->popViewController(false);
    screen.reset();
    settle();
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(timer->isValid());
}

} // namespace codestep
