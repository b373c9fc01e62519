/*
 * Tests the phone-number step of the sign-in flow in three flows: registration, forgotten password
 * and binding. Each case builds a screen with open, pushes it over the landing, types a number
 * with enter, and then reads the fake service's recorded requests, the shared status overlay and
 * the top of the sign-in stack. The fake service keeps its requests across loop iterations, so
 * cases compare counts taken before and after. A case dismisses the sign-in stack before the next
 * one opens a fresh screen.
 */
#include "app/people/Login/DDRestPwdController.h"
#include "app/people/Login/TLAcquireVerifyController.h"
#include "app/people/Login/TLBoundingController.h"
#include "app/people/Login/TLRegistAController.h"
#include "app/Library/Widget/DDTextField.h"
#include "tests/app/people/Login/SignInFixture.h"
#include "tests/support/Alerts.h"

#include <typeinfo>

namespace phonestep {

using tillora::test::alertButton;
using tillora::test::tapAlert;

// Success answer with no other fields, used wherever a request only has to succeed.
const char* const kOk = R"({"errNo":0})";

class PhoneStepTest : public SignInFixture {
protected:
    // Registration and ForgottenPassword share one controller class and differ only in the two
    // flags set in open; Binding uses its own class.
    enum class Flow { Registration, ForgottenPassword, Binding };

    std::shared_ptr<TLPhoneStepController> open(Flow flow)
    {
        std::shared_ptr<TLPhoneStepController> screen;
        if (flow == Flow::Binding) {
            screen = std::make_shared<TLBoundingController>();
        } else {
            auto regist = std::make_shared<TLRegistAController>();
            // Only registration turns this on, and the second test expects only that flow to send
            // /user/check/phone.
            regist->setCheckPhoneAvaiable(flow == Flow::Registration);
            regist->setIsFromForgetPwd(flow == Flow::ForgottenPassword);
            screen = regist;
        }
        return pushOverLanding(screen);
    }

    // Sets the text directly and then taps 下一步, so validation runs on the tap and not while
    // typing.
    void enter(TLPhoneStepController& screen, const std::string& number)
    {
        screen.phoneField()->setText(number);
        tapText("下一步");
    }

    // The sign-in stack's top screen; once it is no longer the phone screen, the next step has
    // been pushed.
    kit::ViewController* top() const { return signInStack()->topViewController(); }
};

TEST_F(PhoneStepTest, OnlyElevenCharactersAfterTrimmingGoOn)
{
    service.answerJSON("/sms/code", kOk);
    // sent is the number expected in the request after trimming. " 13800001001 \n" trims to 11
    // characters and goes on; 10 or 12 digits, or blanks that trim to nothing, are refused;
    // "abcdefghijk" goes on because only the length is checked.
    struct Case {
        const char* typed;
        const char* sent; // nullptr: refused on the screen
    } cases[] = {
        {"1380000100", nullptr},
        {"138000010011", nullptr},
        {"   ", nullptr},
        {" 13800001001 \n", "13800001001"},
        {"abcdefghijk", "abcdefghijk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto screen = open(Flow::ForgottenPassword);
        EXPECT_EQ(screen->title(), "填写手机号");
        // Counted before typing, so the wait below is for this case's request and not for one left
        // from an earlier case.
        const auto before = service.requests("/sms/code").size();
        enter(*screen, c.typed);
        if (!c.sent) {
            // The refusal is read at once, before settle, and carries the Info mark instead of the
            // spinner.
            EXPECT_EQ(kit::StatusOverlay::shared().text(), "请输入合法手机号");
            EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
            settle();
            EXPECT_EQ(alertButton("确定"), nullptr);
        } else {
            settle();
            // The confirmation alert quotes the trimmed number before any code is sent.
            EXPECT_NE(findOnScreen(std::string("我们将向您的手机\n") + c.sent + "发送一条验证码"), nullptr);
            tapAlert("确定");
            waitForRequests("/sms/code", before + 1);
            EXPECT_EQ(service.requests("/sms/code").back().field("phone"), c.sent);
            ASSERT_TRUE(waitFor([&] { return top() != screen.get(); }));
            auto step = dynamic_cast<TLRegistBController*>(top());
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->phoneNum(), c.sent);
        }
        EXPECT_TRUE(service.requests("/user/check/phone").empty()) << "no check for a forgotten password";
        // Closes the sign-in stack so the next case starts from a fresh landing.
        signInStack()->dismissViewController(false);
        settle();
    }
}

// Each flow pushes its own code step; only registration asks first whether the number is free.
TEST_F(PhoneStepTest, EachFlowChecksAsItShouldAndPushesItsCodeStep)
{
    service.answerJSON("/user/check/phone", kOk);
    service.answerJSON("/sms/code", kOk);
    struct Case {
        Flow flow;
        const char* title;
        std::size_t checks;
        const std::type_info& step;
    } cases[] = {
        {Flow::Registration, "填写手机号", 1, typeid(TLRegistBController)},
        {Flow::ForgottenPassword, "填写手机号", 0, typeid(DDRestPwdController)},
        {Flow::Binding, "绑定手机号", 0, typeid(TLAcquireVerifyController)},
    };
    // Running total of availability checks, because the service keeps requests from earlier cases.
    std::size_t checks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto screen = open(c.flow);
        EXPECT_EQ(screen->title(), c.title);
        enter(*screen, "13800001009");
        if (c.checks)
            waitForRequests("/user/check/phone", checks + c.checks);
        checks += c.checks;
        ASSERT_TRUE(waitFor([] { return alertButton("确定") != nullptr; }));
        EXPECT_EQ(service.requests("/user/check/phone").size(), checks);
        if (c.checks) {
            EXPECT_EQ(service.requests("/user/check/phone").back().field("phone"), "13800001009");
        }
        tapAlert("确定");
        ASSERT_TRUE(waitFor([&] { return top() != screen.get(); }));
        // Fetched first: Clang warns of a call inside typeid's operand.
        const auto* shown = top();
        // typeid matches the exact class, so a TLRegistBController subclass such as
        // DDRestPwdController would not pass for TLRegistBController.
        EXPECT_EQ(typeid(*shown), c.step);
        signInStack()->dismissViewController(false);
        settle();
    }
}

TEST_F(PhoneStepTest, ATakenNumberShowsTheServersReasonAndSendsNoCode)
{
    // A nonzero errNo puts errmsg on the overlay; no alert follows, no code is sent and the screen
    // stays on top.
    service.answerJSON("/user/check/phone", R"({"errNo":100101,"errmsg":"该手机号已注册"})");
    auto screen = open(Flow::Registration);
    enter(*screen, "13800001001");
    waitForOverlay("该手机号已注册");
    settle();
    EXPECT_EQ(alertButton("确定"), nullptr);
    EXPECT_TRUE(service.requests("/sms/code").empty());
    EXPECT_EQ(top(), screen.get());
}

TEST_F(PhoneStepTest, CancellingTheAlertSendsNothingAndAFailedCodeStaysOnTheScreen)
{
    // Binding has no availability check, so the alert appears straight away. Cancelling it sends
    // nothing; confirming then gets this refusal, whose message is shown while the screen stays.
    service.answerJSON("/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})");
    auto screen = open(Flow::Binding);
    enter(*screen, "13800001009");
    tapAlert("取消");
    settle();
    EXPECT_TRUE(service.requests("/sms/code").empty());

    enter(*screen, "13800001009");
    tapAlert("确定");
    waitForOverlay("发送太频繁");
    EXPECT_EQ(service.requests("/sms/code").size(), 1u);
    EXPECT_EQ(top(), screen.get());
}

// Back while the check or the code is out: each runs to its end, so the spinner ends and a refusal
// is still told, but nothing goes on over the screen that went (no alert, no code step).
TEST_F(PhoneStepTest, GoingBackWhileARequestIsOutEndsItAndGoesNoFurther)
{
    struct Case {
        Flow flow;
        const char* path;
        const char* answer;
        // An empty message means the overlay must end up hidden.
        const char* message; // what the overlay shows after the answer; "": nothing
    } cases[] = {
        {Flow::Registration, "/user/check/phone", kOk, ""},
        {Flow::Registration, "/user/check/phone", R"({"errNo":100101,"errmsg":"该手机号已注册"})", "该手机号已注册"},
        {Flow::ForgottenPassword, "/sms/code", R"({"errNo":7,"errmsg":"发送太频繁"})", "发送太频繁"},
    };
    auto& overlay = kit::StatusOverlay::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.answerJSON(c.path, c.answer);
        // Held requests stay unanswered until release, which leaves time to go back while the
        // request is out.
        service.hold(c.path);
        const auto sent = service.requests(c.path).size();
        const auto codes = service.requests("/sms/code").size();
        auto screen = open(c.flow);
        enter(*screen, "13800001009");
        // The other flows send the code only after the alert is confirmed; registration's check
        // goes out on the tap itself.
        if (c.flow != Flow::Registration)
            tapAlert("确定");
        waitForRequests(c.path, sent + 1);
        leave(screen);
        service.release(c.path);
        // Done when the spinner is replaced by a message, or when the overlay is hidden and no
        // message is expected.
        ASSERT_TRUE(waitFor([&] {
            return overlay.isVisible() ? overlay.mark() != kit::StatusOverlay::Mark::Spinner : *c.message == '\0';
        })) << "the spinner stays";
        EXPECT_EQ(overlay.isVisible() ? overlay.text() : "", c.message);
        settle();
        EXPECT_EQ(alertButton("确定"), nullptr);
        EXPECT_EQ(top(), signInStack()->viewControllers().front().get()) << "the landing";
        EXPECT_EQ(service.requests(c.path).size(), sent + 1);
        // A code request is counted only when the held path was /sms/code; a successful check
        // after going back sends none.
        EXPECT_EQ(service.requests("/sms/code").size(), codes + (c.path == std::string("/sms/code") ? 1 : 0));
        signInStack()->dismissViewController(false);
        settle();
    }
}

TEST_F(PhoneStepTest, TwoQuickTapsAskOnce)
{
    service.answerJSON("/user/check/phone", kOk);
    // Holding the first check keeps it out while the second tap lands.
    service.hold("/user/check/phone");
    auto screen = open(Flow::Registration);
    enter(*screen, "13800001009");
    // Second tap; enter already tapped once.
    tapText("下一步");
    waitForRequests("/user/check/phone", 1);
    service.release("/user/check/phone");
    ASSERT_TRUE(waitFor([] { return alertButton("确定") != nullptr; }));
    EXPECT_EQ(service.requests("/user/check/phone").size(), 1u);
}

} // namespace phonestep
