/*
 * Tests DDRealLoginController, the phone-and-password sign-in screen pushed over the landing that
 * the sign-in gate presents. Each test opens the gate, pushes the screen, fills both fields and
 * taps the sign-in button. The fake service answers the login path and records each request's
 * fields. The checks cover the on-screen input checks, trimming, closing of the whole sign-in
 * stack on success, the gated action running once, double taps, leaving while the request is out
 * and the focus move on the eleventh digit.
 */
#include "app/people/Login/DDRealLoginController.h"
#include "app/people/Login/TLRegistAController.h"
#include "app/Library/Widget/DDTextField.h"
#include "tests/app/people/Login/SignInFixture.h"

namespace phonesignin {

class PhoneSignInTest : public SignInFixture {
protected:
    // pushOverLanding opens the gate first, so signInStack holds the landing under this screen.
    void open() { screen = pushOverLanding(std::make_shared<DDRealLoginController>()); }

    void signIn(const std::string& phone, const std::string& password)
    {
        screen->phoneField()->setText(phone);
        screen->pwdField()->setText(password);
        tapText("登录");
    }

    std::shared_ptr<DDRealLoginController> screen;
};

TEST_F(PhoneSignInTest, TooShortANumberOrABlankPasswordIsCaughtOnTheScreen)
{
    open();
    EXPECT_EQ(screen->title(), "手机号登录");
    // The phone check counts spaces: "12345" and "  123" are five characters and too short. The
    // password is judged after trimming, so three spaces fail. Each case shows an info mark and
    // sends nothing.
    struct Case {
        const char* phone;
        const char* password;
        const char* message;
    } cases[] = {
        {"12345", "secret1", "请输入正确手机号"},
        {"  123", "secret1", "请输入正确手机号"},
        {"13800001001", "   ", "请输入正确的密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        signIn(c.phone, c.password);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), c.message);
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
        // Lets the overlay message go before the next case.
        settle();
    }
    EXPECT_TRUE(service.requests("/user/submit/login").empty());
}

// Six characters are enough here; the number is counted with its spaces and sent without them.
TEST_F(PhoneSignInTest, ASignInClosesTheWholeStackAndRunsTheGatedActionOnce)
{
    service.answerJSON("/user/submit/login", R"({"errNo":0,"userinfo":{"id":"1001","name":"张大山"}})");
    open();
    // " 12345" is six characters with its space and passes. The number and the password are both
    // sent trimmed.
    signIn(" 12345", " tillora1001 ");
    // The spinner shows at once, before the request reaches the service.
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Spinner);
    waitForRequests("/user/submit/login", 1);
    auto sent = service.requests("/user/submit/login").back();
    EXPECT_EQ(sent.field("phone"), "12345");
    EXPECT_EQ(sent.field("pwd"), "tillora1001");
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(currentUser()->uid(), 1001);
    EXPECT_EQ(signInStack(), nullptr) << "the landing went too";
    // The action kept by gate runs exactly once after the sign-in.
    EXPECT_EQ(*gatedRuns, 1);
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
}

TEST_F(PhoneSignInTest, AnAnswerWithoutAUserEndsSilentlyAndAFailureKeepsTheFields)
{
    open();
    // Neither answer has a user object: one has no userinfo, the other a string in its place. Each
    // ends with the overlay hidden, nobody signed in and the screen still on top.
    for (const char* answer : {R"({"errNo":0})", R"({"errNo":0,"userinfo":"1001"})"}) {
        SCOPED_TRACE(answer);
        service.answerJSON("/user/submit/login", answer);
        signIn("13800001001", "tillora1001");
        ASSERT_TRUE(waitFor([] { return !kit::StatusOverlay::shared().isVisible(); }));
        settle();
        EXPECT_EQ(currentUser(), nullptr);
        EXPECT_EQ(signInStack()->topViewController(), screen.get());
        EXPECT_EQ(*gatedRuns, 0);
    }
    // A refusal shows the service's message and leaves both fields as typed.
    service.answerJSON("/user/submit/login", R"({"errNo":100001,"errmsg":"密码错误"})");
    signIn("13800001001", "wrong");
    waitForOverlay("密码错误");
    EXPECT_EQ(screen->phoneField()->text(), "13800001001");
    EXPECT_EQ(screen->pwdField()->text(), "wrong");
}

TEST_F(PhoneSignInTest, TwoQuickTapsSignInOnce)
{
    service.answerJSON("/user/submit/login", R"({"errNo":0,"userinfo":{"id":"1001"}})");
    service.hold("/user/submit/login");
    open();
    signIn("13800001001", "tillora1001");
    // A second tap while the first request is held.
    tapText("登录");
    waitForRequests("/user/submit/login", 1);
    service.release("/user/submit/login");
    ASSERT_TRUE(waitFor([] { return currentUser() != nullptr; }));
    settle();
    EXPECT_EQ(service.requests("/user/submit/login").size(), 1u);
    EXPECT_EQ(*gatedRuns, 1);
}

// Back while the sign-in is out: it runs to its end, so the spinner ends and a user in the answer
// still signs in, closing the landing and running the gated action.
TEST_F(PhoneSignInTest, GoingBackWhileTheSignInIsOutStillEndsIt)
{
    struct Case {
        const char* answer;
        int uid; // 0: nobody signs in
        const char* message; // what the overlay shows after the answer; "": nothing
    } cases[] = {
        {R"({"errNo":0,"userinfo":{"id":"1001"}})", 1001, ""},
        {R"({"errNo":0})", 0, ""},
        {R"({"errNo":100001,"errmsg":"密码错误"})", 0, "密码错误"},
    };
    auto& overlay = kit::StatusOverlay::shared();
    // Counts requests across cases, because the service's record keeps every pass.
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.answerJSON("/user/submit/login", c.answer);
        service.hold("/user/submit/login");
        // Snapshot so each case can check whether its own answer ran the action.
        const int runs = *gatedRuns;
        open();
        signIn("13800001001", "tillora1001");
        waitForRequests("/user/submit/login", ++sent);
        leave(screen);
        service.release("/user/submit/login");
        // Waits until the spinner is gone, either hidden or replaced by a message.
        ASSERT_TRUE(waitFor([&] {
            return !overlay.isVisible() || overlay.mark() != kit::StatusOverlay::Mark::Spinner;
        })) << "the spinner stays";
        EXPECT_EQ(overlay.isVisible() ? overlay.text() : "", c.message);
        settle();
        EXPECT_EQ(currentUser() ? currentUser()->uid() : 0, c.uid);
        EXPECT_EQ(signInStack() == nullptr, c.uid != 0) << "a sign-in closes the landing";
        EXPECT_EQ(*gatedRuns, runs + (c.uid ? 1 : 0));
        // Resets between cases: dismisses a sign-in stack still shown and signs the user out.
        if (auto stack = signInStack())
            stack->dismissViewController(false);
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        settle();
    }
    EXPECT_EQ(service.requests("/user/submit/login").size(), std::size(cases));
}

// The eleventh digit moves typing on to an empty password field, once in a run of the app (the
// test main's reset between tests starts a new run).
TEST_F(PhoneSignInTest, TheElevenDigitNumberMovesTheFocusOnlyOnce)
{
    open();
    // Ten digits leave focus in the phone field. The eleventh moves it to the empty password
    // field.
    typeInto(*screen->phoneField(), "1380000100");
    EXPECT_TRUE(screen->phoneField()->isFirstResponder());
    kit::testing::typeText("1");
    kit::testing::runUntilIdle();
    EXPECT_TRUE(screen->pwdField()->isFirstResponder());

    // A new screen in the same test is the same run, so eleven digits no longer move the focus.
    signInStack()->popViewController(false);
    screen = std::make_shared<DDRealLoginController>();
    signInStack()->pushViewController(screen, false);
    kit::testing::runUntilIdle();
    typeInto(*screen->phoneField(), "13800001001");
    kit::testing::runUntilIdle();
    EXPECT_TRUE(screen->phoneField()->isFirstResponder()) << "a new screen in the same run";
}

TEST_F(PhoneSignInTest, ForgottenPasswordOpensThePhoneStepWithoutTheCheck)
{
    open();
    tapText("忘记密码?");
    settle();
    auto step = dynamic_cast<TLRegistAController*>(signInStack()->topViewController());
    ASSERT_NE(step, nullptr);
    // The forgotten-password path opens the phone step marked as coming from there, with the
    // availability check off.
    EXPECT_TRUE(step->isFromForgetPwd());
    EXPECT_FALSE(step->checkPhoneAvaiable());
}

} // namespace phonesignin
