/*
 * Drives DDInputController inside a navigation stack and checks what its submit block is handed.
 * Each test pushes a fresh screen through open(), which records every string the block receives in
 * submitted. It then types, taps the 提交 button through submit(), and reads the field or text view,
 * the count label and whether the screen is still on top. Single-line screens expose inputField(),
 * and multi-line ones expose textView() and countLabel(). After a handed-over text the screen
 * stays open; submitFailed() lets the same text be handed over again.
 */
#include "app/people/Profile/DDInputController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace inputscreen {

class InputScreenTest : public ScreenFixture {
protected:
    // The stack is shown before any test pushes an input, because the tests check first-responder
    // state and look for the submit button on screen.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(stack);
    }

    // Pushes an input screen whose block records what it is handed.
    std::shared_ptr<DDInputController> open(
        std::optional<std::string> text, std::int64_t maxLength = 0, bool lines = false, const char* title = "昵称")
    {
        // The block captures the fixture and appends each handed string, so comparing the whole
        // vector also catches a text handed over twice.
        auto input = DDInputController::initWithTitle(
            title, std::move(text), [this](const std::string& handed) { submitted.push_back(handed); });
        // A maxLength of 0 leaves the length unlimited, as the 80-character place in
        // SingleLineRefusesAChangePastTheMaximum shows.
        input->setMaxLength(maxLength);
        input->setAllowLineBreak(lines);
        stack->pushViewController(input, false);
        // Settling lets the unanimated push finish, so the field can already be first responder
        // when the test checks it.
        settle();
        return input;
    }

    static void submit() { kit::testing::tap(*findOnScreen("提交")); }

    // Compares addresses, so this is true only while this exact screen is the top of the stack.
    bool isOpen(const DDInputController& input) const { return stack->topViewController() == &input; }

    // The root is a plain view controller, so popToRootViewController leaves an empty base between
    // cases.
    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::vector<std::string> submitted;
};

TEST_F(InputScreenTest, SubmitHandsOverTheTrimmedTextOrClosesWhenUnchanged)
{
    struct Case {
        const char* name;
        std::optional<std::string> initial;
        const char* typed;
        std::optional<std::string> handed; // none: the screen closed without handing anything
    };
    // Trimmed text that equals the initial text counts as unchanged and closes the screen. For
    // example, " " typed after 老王 trims back to 老王. " 老王\n" trims to 老王, which differs from the
    // initial text, so 老王 is handed over. No initial text at all differs from an empty result, so
    // "" is handed over, while an empty initial text does not differ from it.
    const Case cases[] = {
        {"untouched", "老王", "", std::nullopt},
        {"a blank after the text", "老王", " ", std::nullopt},
        {"blanks around the initial text", " 老王\n", "", "老王"},
        {"typed on", "老王", "头", "老王头"},
        {"no initial text, nothing typed", std::nullopt, "", ""},
        {"empty initial text, nothing typed", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        submitted.clear();
        auto input = open(c.initial);
        ASSERT_TRUE(input->inputField());
        EXPECT_TRUE(input->inputField()->isFirstResponder());
        EXPECT_EQ(input->inputField()->placeholder(), "昵称");
        // An empty typed string means the case types nothing.
        if (*c.typed)
            kit::testing::typeText(c.typed);
        submit();
        settle();
        if (c.handed) {
            EXPECT_EQ(submitted, std::vector<std::string>{*c.handed});
            EXPECT_TRUE(isOpen(*input)) << "closing after a save is the caller's work";
        } else {
            EXPECT_TRUE(submitted.empty());
            EXPECT_FALSE(isOpen(*input));
        }
        // Pops the input so the next case starts from the bare root with no leftover first
        // responder.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(InputScreenTest, SingleLineRefusesAChangePastTheMaximum)
{
    // The initial text is ten characters against a maximum of 11. The emoji is two units, making
    // 12, so it is refused whole. 壹 makes 11 and is kept, and 贰 would make 12 and is refused.
    auto input = open("一二三四五六七八九十", 11);
    kit::testing::typeText("😀"); // two units: 12
    EXPECT_EQ(input->inputField()->text(), "一二三四五六七八九十");
    kit::testing::typeText("壹");
    EXPECT_EQ(input->inputField()->text(), "一二三四五六七八九十壹");
    kit::testing::typeText("贰");
    EXPECT_EQ(input->inputField()->text(), "一二三四五六七八九十壹");
    // The controller's text() follows the field, including after the backward delete below.
    EXPECT_EQ(input->text(), "一二三四五六七八九十壹");
    input->inputField()->deleteBackward();
    EXPECT_EQ(input->text(), "一二三四五六七八九十");

    // A second screen is pushed over the first; with maxLength 0 all 80 characters are kept.
    auto unlimited = open("", 0, false, "常出没地点");
    const std::string longPlace(80, 'x');
    kit::testing::typeText(longPlace);
    EXPECT_EQ(unlimited->inputField()->text(), longPlace);
}

TEST_F(InputScreenTest, MultiLineCutsAtTheMaximumOnWholeCharactersAndCounts)
{
    auto input = open("", 36, true, "个性签名");
    ASSERT_FALSE(input->inputField());
    auto textView = input->textView();
    ASSERT_TRUE(textView);
    EXPECT_TRUE(textView->isFirstResponder());
    EXPECT_EQ(textView->placeholder(), "个性签名");
    EXPECT_EQ(input->countLabel()->text(), "0/36");

    const std::string fifty = std::string(20, 'a') + "\n" + std::string(29, 'b');
    kit::testing::typeText(fifty);
    const std::string first36 = fifty.substr(0, 36);
    EXPECT_EQ(textView->text(), first36);
    EXPECT_EQ(input->countLabel()->text(), "36/36");
    submit();
    EXPECT_EQ(submitted, std::vector<std::string>{first36}) << "inner line breaks stay";

    // An emoji that would end past the maximum is left out whole, not halved.
    auto sign = open("", 36, true, "个性签名");
    kit::testing::typeText(std::string(35, 'c') + "😀");
    EXPECT_EQ(sign->textView()->text(), std::string(35, 'c'));
    EXPECT_EQ(sign->countLabel()->text(), "35/36");

    // The counter counts what shows; the kept text is trimmed.
    auto intro = open("", 200, true, "简介");
    kit::testing::typeText("  种地  ");
    EXPECT_EQ(intro->countLabel()->text(), "6/200");
    EXPECT_EQ(intro->text(), "种地");
}

TEST_F(InputScreenTest, SubmitHandsOverOnceUntilTheSaveFailsThenAgain)
{
    auto input = open("老王");
    kit::testing::typeText("头");
    submit();
    submit();
    EXPECT_EQ(submitted.size(), 1u) << "a second tap while the save is out sends nothing";
    input->submitFailed();
    submit();
    EXPECT_EQ(submitted, (std::vector<std::string>{"老王头", "老王头"})) << "the user can retry";
    EXPECT_TRUE(isOpen(*input));
    // Back to the initial text, "提交" closes the screen.
    input->inputField()->deleteBackward();
    submit();
    settle();
    EXPECT_FALSE(isOpen(*input));
    EXPECT_EQ(submitted.size(), 2u);
}

} // namespace inputscreen
