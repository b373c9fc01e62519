/*
 * Tests the add and edit recipe forms on their own, over a blank controller that stands in the
 * list's place. The add form is presented inside its own navigation controller, and the edit form
 * is pushed with a hand-made item model. Both submit paths answer success unless a test says
 * otherwise. Tests check blank handling, the exact text sent, that only one send is out at a time,
 * what a failure keeps, that cancel sends nothing, and that a send still completes after its form
 * is destroyed.
 */
#include "app/discovery/Recipe/DDAddRecipeController.h"
#include "app/discovery/Recipe/DDEditRecipeController.h"
#include "app/discovery/Recipe/DDMyRecipeItemModel.h"
#include "app/discovery/Recipe/DDRecipeFormController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace recipeforms {

// A refusal whose errmsg is the text the overlay should show.
const char* const kFormRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

class RecipeFormsTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // Both submit answers are in place before the fixture starts and the stack is shown.
        service.answerJSON("/snippet/submit/add", R"({"errNo":0})");
        service.answerJSON("/snippet/submit/edit", R"({"errNo":0})");
        ScreenFixture::SetUp();
        show(stack);
    }

    // The add form presented over the list's place, as the list's bar button does.
    std::shared_ptr<DDAddRecipeController> presentAdd()
    {
        auto form = std::make_shared<DDAddRecipeController>();
        stack->presentViewController(DDNavigationController::initWithRootViewController(form), false);
        settle();
        return form;
    }

    std::shared_ptr<DDEditRecipeController> pushEdit(const std::string& id, const std::string& content)
    {
        // The id and content are set by hand, so a test can choose any recipe the form edits.
        auto recipe = std::make_shared<DDMyRecipeItemModel>();
        recipe->id = id;
        recipe->content = content;
        auto form = DDEditRecipeController::initWithRecipeItemModel(recipe);
        stack->pushViewController(form, false);
        settle();
        return form;
    }

    static void tapItem(const std::string& title)
    {
        auto item = findOnScreen(title);
        // The streamed title names the missing item. Being in a void helper, the ASSERT ends only
        // the helper.
        ASSERT_NE(item, nullptr) << title;
        kit::testing::tap(*item);
    }

    void waitForAnswers(const std::string& path, std::size_t count)
    {
        // Waits for at least count answers, then settles so a form's dismissal or pop has run
        // before checks.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered(path) >= count; }, tillora::test::kExchangeGuardSeconds));
        settle();
    }

    std::size_t sent(const std::string& path) const
    {
        // Counts requests made to path across all recorded ones, including answers still held.
        // Each match adds one.
        std::size_t count = 0;
        for (const auto& request : service.requests())
            count += request.path == path;
        return count;
    }

    static void expectInfo(const std::string& text)
    {
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), text);
    }

    // Tests compare the top controller with this one to see that a form has gone.
    std::shared_ptr<kit::ViewController> listPlace = std::make_shared<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> stack = DDNavigationController::initWithRootViewController(listPlace);
};

// Adding ------------------------------------------------------------------------------------------

TEST_F(RecipeFormsTest, AddingRefusesBlanksAndSendsTheTextAsTyped)
{
    auto form = presentAdd();
    EXPECT_NE(findOnScreen("添加处方"), nullptr);
    EXPECT_EQ(form->textView()->placeholder(), "请添加您的处方");
    // The keyboard is up as soon as the add form shows.
    EXPECT_TRUE(form->textView()->isFirstResponder()) << "the keyboard shows at once";

    for (const char* blank : {"", "   ", " \n\t\n "}) {
        SCOPED_TRACE(blank);
        form->textView()->setText(blank);
        tapItem("添加");
        expectInfo("请输入添加内容");
    }
    kit::testing::runUntilIdle();
    EXPECT_EQ(sent("/snippet/submit/add"), 0u);

    // Cleared first, so the typed text does not follow the last blank left in the view.
    form->textView()->setText("");
    kit::testing::typeText("  打药两次\n");
    tapItem("添加");
    waitForAnswers("/snippet/submit/add", 1);
    // The leading spaces and trailing newline go out untouched.
    EXPECT_EQ(service.lastRequest("/snippet/submit/add")->field("content"), "  打药两次\n");
    EXPECT_EQ(stack->presentedViewController(), nullptr) << "sent, the form goes";
}

TEST_F(RecipeFormsTest, AddingSendsOnceAtATimeAndAFailureKeepsTheText)
{
    service.answerJSON("/snippet/submit/add", kFormRefusal);
    service.hold("/snippet/submit/add");
    auto form = presentAdd();
    form->textView()->setText("石硫合剂");
    tapItem("添加");
    // The second tap comes while the first request is still held.
    tapItem("添加");
    service.release("/snippet/submit/add");
    waitForAnswers("/snippet/submit/add", 1);
    EXPECT_EQ(sent("/snippet/submit/add"), 1u) << "the second tap came while the first was out";
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "服务器忙");
    // After a refusal the text and the form both stay.
    EXPECT_EQ(form->textView()->text(), "石硫合剂");
    EXPECT_NE(stack->presentedViewController(), nullptr);

    // After the failure the same text may go again.
    service.answerJSON("/snippet/submit/add", R"({"errNo":0})");
    tapItem("添加");
    waitForAnswers("/snippet/submit/add", 2);
    EXPECT_EQ(sent("/snippet/submit/add"), 2u);
    EXPECT_EQ(stack->presentedViewController(), nullptr);
}

TEST_F(RecipeFormsTest, CancellingEitherFormSendsNothingAndHidesTheKeyboard)
{
    auto add = presentAdd();
    add->textView()->setText("不要了");
    tapItem("取消");
    settle();
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    // The null check covers a text view already gone after dismissal.
    EXPECT_FALSE(add->textView() && add->textView()->isFirstResponder());

    pushEdit("5", "旧的");
    tapItem("取消");
    settle();
    EXPECT_EQ(stack->topViewController(), listPlace.get());
    // Neither form made any request.
    EXPECT_TRUE(service.requests().empty());
}

// Editing -----------------------------------------------------------------------------------------

// The text goes untouched and unchecked: an emptied text or one of blanks is saved as well.
TEST_F(RecipeFormsTest, SavingSendsTheRecipesTextAsItStandsAndItsId)
{
    struct Case {
        const char* replaced; // the text put in place of the recipe's; none: left as it is
        const char* typed; // then typed at the end; none: nothing typed
        const char* content;
    };
    // Cases: left as is, text added at the end, emptied, only blanks, and padded text. The content
    // is sent exactly as it stands.
    const Case cases[] = {
        {nullptr, nullptr, "多菌灵 800 倍"},
        {nullptr, ",隔七天", "多菌灵 800 倍,隔七天"},
        {"", nullptr, ""},
        {"  \n ", nullptr, "  \n "},
        {" 石硫合剂 ", nullptr, " 石硫合剂 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto form = pushEdit("17", "多菌灵 800 倍");
        EXPECT_NE(findOnScreen("处方编辑"), nullptr);
        EXPECT_EQ(form->textView()->text(), "多菌灵 800 倍");
        EXPECT_TRUE(form->textView()->isFirstResponder());
        if (c.replaced)
            form->textView()->setText(c.replaced);
        if (c.typed)
            kit::testing::typeText(c.typed);
        // The count before this case, because answers add up across cases and each case pushes a
        // new form.
        const std::size_t before = service.answered("/snippet/submit/edit");
        tapItem("保存");
        waitForAnswers("/snippet/submit/edit", before + 1);
        auto request = service.lastRequest("/snippet/submit/edit");
        EXPECT_EQ(request->field("content"), c.content);
        EXPECT_EQ(request->field("id"), "17");
        EXPECT_EQ(stack->topViewController(), listPlace.get()) << "saved, the form goes";
        EXPECT_EQ(form->model()->content, "多菌灵 800 倍") << "the list's refresh brings the new text";
    }
}

TEST_F(RecipeFormsTest, SavingSendsOnceAtATimeAndAFailureKeepsTheForm)
{
    service.answerJSON("/snippet/submit/edit", kFormRefusal);
    service.hold("/snippet/submit/edit");
    auto form = pushEdit("17", "多菌灵");
    tapItem("保存");
    tapItem("保存");
    service.release("/snippet/submit/edit");
    waitForAnswers("/snippet/submit/edit", 1);
    EXPECT_EQ(sent("/snippet/submit/edit"), 1u);
    // A refused save shows the errmsg with the Error mark, and the form stays on top with its
    // text.
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "服务器忙");
    EXPECT_EQ(stack->topViewController(), form.get());
    EXPECT_EQ(form->textView()->text(), "多菌灵");
}

// Leaving -----------------------------------------------------------------------------------------

TEST_F(RecipeFormsTest, ASendRunsToItsEndAfterTheFormIsGone)
{
    struct Case {
        const char* path;
        const char* button;
        // Both forms are handled through their shared DDRecipeFormController type.
        std::function<std::shared_ptr<DDRecipeFormController>()> open;
    };
    const Case cases[] = {
        {"/snippet/submit/add", "添加", [&] { return presentAdd(); }},
        {"/snippet/submit/edit", "保存", [&] { return pushEdit("17", "多菌灵"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        service.answerJSON(c.path, kFormRefusal);
        service.hold(c.path);
        auto form = c.open();
        form->textView()->setText("石硫合剂");
        tapItem(c.button);
        // Waits until the held request has been made before the form is closed.
        ASSERT_TRUE(
            kit::RunLoop::main().runUntil([&] { return sent(c.path) == 1; }, tillora::test::kExchangeGuardSeconds));

        // Cancelling and dropping the last pointer must destroy the form while its request is
        // still out.
        std::weak_ptr<DDRecipeFormController> gone = form;
        form->cancel();
        form.reset();
        settle();
        ASSERT_TRUE(gone.expired());

        // The old tip is dismissed, so a visible overlay can only come from the released answer.
        kit::StatusOverlay::shared().dismiss();
        service.release(c.path);
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [] { return kit::StatusOverlay::shared().isVisible(); }, tillora::test::kExchangeGuardSeconds))
            << "the answer still came";
        EXPECT_EQ(kit::StatusOverlay::shared().text(), "服务器忙");
        // The refusal arrived, and nothing was sent again.
        EXPECT_EQ(sent(c.path), 1u);
    }
}

} // namespace recipeforms
