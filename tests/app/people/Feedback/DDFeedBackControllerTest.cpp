/*
 * Checks the feedback form and the report form built on it. The tests cover refusing incomplete
 * input, sending once, closing after success, keeping texts after failure, finishing a send after
 * the form is left, and keeping the typing line above the keyboard. The fixture queues a success
 * answer for the feedback path and shows a navigation stack over a plain root. open pushes a form
 * and settles, fill sets both fields, and submit taps the button by its title. waitForAnswers runs
 * the loop until the service has answered and the overlay shows something other than the spinner.
 * sentContent reads the content field of the last request.
 */
#include "app/people/Feedback/DDFeedBackController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/people/Feedback/DDReportController.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Screen.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>

namespace feedbackform {

class FeedbackFormTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // A success answer is queued by default; tests that want a failure queue their own answer
        // in its place.
        service.answerJSON(DDFeedBackController::kFeedbackPath, R"({"errNo":0})");
        ScreenFixture::SetUp();
        show(stack);
    }

    void open(std::shared_ptr<DDFeedBackController> form)
    {
        this->form = std::move(form);
        stack->pushViewController(this->form, false);
        settle();
    }

    void fill(const std::string& contact, const std::string& text)
    {
        form->contactField()->setText(contact);
        form->textView()->setText(text);
    }

    static void submit() { kit::testing::tap(*findOnScreen("提交")); }

    void waitForAnswers(std::size_t count)
    {
        // The wait is bounded by kExchangeGuardSeconds, so a send that never completes fails the
        // test instead of hanging it.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] {
                // The service has written its answer and the app has taken it: the spinner gave way.
                const auto& overlay = kit::StatusOverlay::shared();
                // The count check uses >=, so an extra answer does not stall the wait. Requiring a
                // non-spinner mark means the app has handled the answer, not just received it.
                return service.answered(DDFeedBackController::kFeedbackPath) >= count && overlay.isVisible() &&
                    overlay.mark() != kit::StatusOverlay::Mark::Spinner;
            },
            tillora::test::kExchangeGuardSeconds));
        // Running until idle lets work queued by the answer finish before the test asserts.
        kit::testing::runUntilIdle();
    }

    std::optional<std::string> sentContent() const
    {
        auto sent = service.lastRequest(DDFeedBackController::kFeedbackPath);
        // Gives nullopt when nothing has been sent on the path.
        return sent ? sent->field("content") : std::nullopt;
    }

    // A plain root controller means that popping the form leaves exactly one controller on the
    // stack.
    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDFeedBackController> form;
};

// The contact or the text may be empty or hold only spaces and newlines. Each such case must show
// the error overlay with the same message, and no case may send a request.
TEST_F(FeedbackFormTest, MissingContactOrTextIsRefusedWithoutARequest)
{
    open(std::make_shared<DDFeedBackController>());
    EXPECT_NE(findOnScreen("意见反馈"), nullptr);
    EXPECT_TRUE(form->contactField()->isFirstResponder());
    EXPECT_EQ(form->contactField()->placeholder(), "您的邮箱或手机号");
    EXPECT_EQ(form->textView()->placeholder(), "请输入反馈,我们将不断为您改进");
    const std::pair<const char*, const char*> cases[] = {{"", "def"}, {"abc", ""}, {" \n", "def"}, {"abc", "\n  \n"}};
    for (const auto& [contact, text] : cases) {
        SCOPED_TRACE(std::string(contact) + "|" + text);
        fill(contact, text);
        submit();
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), "请将信息填写完整");
        // Settling lets the overlay pass before the next case.
        settle();
    }
    EXPECT_TRUE(service.requests().empty());
}

// The held answer makes the second tap land while the first feedback is still out. Content is the
// trimmed contact, two spaces, then the trimmed text: " abc " and "def\n" give "abc  def". The
// form must still be on top 0.7 seconds after success and gone by 0.9 seconds.
TEST_F(FeedbackFormTest, SentOnceForTwoQuickTapsThenClosesAfterTheSuccess)
{
    open(std::make_shared<DDFeedBackController>());
    fill(" abc ", "def\n");
    // Held, so the second tap lands while the first feedback is still out.
    service.hold(DDFeedBackController::kFeedbackPath);
    submit();
    submit();
    service.release(DDFeedBackController::kFeedbackPath);
    waitForAnswers(1);
    EXPECT_EQ(sentContent(), "abc  def");
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "反馈成功!");
    kit::testing::advance(0.7);
    EXPECT_EQ(stack->topViewController(), form.get());
    kit::testing::advance(0.2);
    settle();
    EXPECT_NE(stack->topViewController(), form.get());
    EXPECT_EQ(service.requests(DDFeedBackController::kFeedbackPath).size(), 1u) << "two quick taps, one feedback";
}

// On failure the overlay shows the errmsg, the form stays on top and the text is kept. A success
// answer queued afterwards lets a second tap send the form.
TEST_F(FeedbackFormTest, FailedSendKeepsTheTextsAndCanBeSentAgain)
{
    service.answerJSON(DDFeedBackController::kFeedbackPath, R"({"errNo":7,"errmsg":"服务器忙"})");
    open(std::make_shared<DDFeedBackController>());
    fill("abc", "def");
    submit();
    waitForAnswers(1);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "服务器忙");
    settle();
    EXPECT_EQ(stack->topViewController(), form.get());
    EXPECT_EQ(form->textView()->text(), "def");

    service.answerJSON(DDFeedBackController::kFeedbackPath, R"({"errNo":0})");
    submit();
    waitForAnswers(2);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "反馈成功!");
}

TEST_F(FeedbackFormTest, ReportNamesTheQuestionAsItsOpenerHoldsIt)
{
    // The qid is given as a number and as a string, and both must produce the same content, "abc
    // 举报qid = 12,  def". After success the stack returns to its root.
    for (const kit::Value& qid : {kit::Value(12), kit::Value("12")}) {
        SCOPED_TRACE(qid.dump());
        auto report = std::make_shared<DDReportController>();
        report->setQid(qid);
        open(report);
        EXPECT_NE(findOnScreen("举报"), nullptr);
        EXPECT_EQ(report->qid(), qid);
        EXPECT_EQ(form->textView()->placeholder(), "请输入您的举报内容");
        fill("abc", "def");
        // The fixture is shared across the loop, so earlier answers are counted first.
        const auto before = service.answered(DDFeedBackController::kFeedbackPath);
        submit();
        waitForAnswers(before + 1);
        EXPECT_EQ(sentContent(), "abc  举报qid = 12,  def");
        settle();
        EXPECT_EQ(stack->topViewController(), stack->viewControllers().front().get());
    }
}

// The feedback runs to its end when the form is left: right after "提交", or while it is out.
TEST_F(FeedbackFormTest, LeavingTheFormDoesNotStopTheFeedback)
{
    // The form is popped and released while its send is still due or still out. The send must
    // still finish: one request, the success overlay, the overlay gone after 5 seconds, and only
    // the root left on the stack.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "left while it is out" : "left right after the tap");
        const auto before = service.requests(DDFeedBackController::kFeedbackPath).size();
        if (held)
            service.hold(DDFeedBackController::kFeedbackPath);
        open(std::make_shared<DDReportController>());
        fill("abc", "def");
        submit();
        if (held)
            waitFor([&] { return service.requests(DDFeedBackController::kFeedbackPath).size() > before; }, "the send");
        std::weak_ptr<DDFeedBackController> left = form;
        stack->popViewController(false);
        form.reset();
        // The pending send does not keep the form alive.
        EXPECT_TRUE(left.expired());
        if (held)
            service.release(DDFeedBackController::kFeedbackPath);
        waitFor([] { return kit::StatusOverlay::shared().isVisible(); }, "the answer");
        EXPECT_EQ(kit::StatusOverlay::shared().text(), "反馈成功!");
        EXPECT_EQ(service.requests(DDFeedBackController::kFeedbackPath).size(), before + 1);
        kit::testing::advance(5);
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
        EXPECT_EQ(stack->viewControllers().size(), 1u);
        service.answerJSON(DDFeedBackController::kFeedbackPath, R"({"errNo":0})"); // no longer held
    }
}

// On the smallest phone the text's later lines would lie behind the keyboard: each line typed shows
// between the navigation bar and the keyboard, and with the keyboard down the form fills the screen.
TEST_F(FeedbackFormTest, EveryLineTypedShowsAboveTheKeyboardOnTheSmallestPhone)
{
    // The window is made after the device is chosen, and the stack is shown in it.
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone4"));
    window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    show(stack);
    for (const bool report : {false, true}) {
        SCOPED_TRACE(report ? "report" : "feedback");
        open(report ? std::make_shared<DDReportController>() : std::make_shared<DDFeedBackController>());
        // With the keyboard down, the contact field takes the full 320-point width and 48 points
        // at the top. The text view is inset 8 points on each side below it and reaches the bottom
        // of the form.
        form->view()->endEditing(true);
        settle();
        const auto& root = form->view();
        auto text = form->textView();
        auto frameInRoot = [&](const kit::View& view) { return view.convertRect(view.bounds(), root.get()); };
        EXPECT_EQ(frameInRoot(*form->contactField()), (kit::Rect{0, 0, 320, 48}));
        EXPECT_EQ(frameInRoot(*text), (kit::Rect{8, 48, 304, root->bounds().height() - 48}));

        kit::testing::tap(*text);
        settle();
        ASSERT_TRUE(text->isFirstResponder());
        // The root's top in window coordinates lies just under the navigation bar.
        const double barBottom = root->convertRect(root->bounds(), nullptr).minY();
        const double keyboardTop = kit::Keyboard::shownFrame().minY();
        for (int line = 1; line <= 12; ++line) {
            SCOPED_TRACE(line);
            kit::Keyboard::shared().type("第" + std::to_string(line) + "行：大棚黄瓜叶片背面有白色霉层，正面发黄");
            kit::Keyboard::shared().pressReturn();
            kit::testing::runUntilIdle();
            // The typing line is taken in window coordinates, and each of the 12 lines must lie
            // between the bar and the keyboard's top.
            const kit::Rect caretLine = text->convertRect(text->typingRect(), nullptr);
            EXPECT_LE(caretLine.maxY(), keyboardTop);
            EXPECT_GE(caretLine.minY(), barBottom);
        }
        // The keyboard is dismissed before popping, so the next form also starts with it down.
        form->view()->endEditing(true);
        stack->popViewController(false);
        settle();
    }
}

} // namespace feedbackform
