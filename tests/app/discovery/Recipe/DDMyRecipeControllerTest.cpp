/*
 * Tests the "my recipes" list screen through PagedListFixture, which is built with the
 * /snippet/list path and reads the table and shown model through the overrides below. Tests answer
 * the list path with generated pages, show the navigation stack and then check rows, the paging
 * footer, overlay messages and the requests sent. They cover first load and paging, late answers
 * arriving after a refresh or after a form closes, and swipe-to-delete. A delete removes its row
 * at once and puts it back on failure. The remaining tests cover recipes without an id and the add
 * and edit forms opened from the list.
 */
#include "app/discovery/Recipe/DDMyRecipeController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/Recipe/DDAddRecipeController.h"
#include "app/discovery/Recipe/DDEditRecipeController.h"
#include "app/discovery/Recipe/DDMyRecipeModel.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/PagedListFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/SwipeToDelete.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace recipelist {

using tillora::test::kExchangeGuardSeconds;

// A page of `count` recipes with numeric ids from `firstId` on, each saying "处方<id>".
std::string recipePage(int firstId, int count)
{
    // Ids go out as JSON numbers, which the loading test expects to be kept as text. For example,
    // recipePage(21, 20) covers ids 21 to 40.
    kit::Value list = kit::Value::array();
    for (int id = firstId; id < firstId + count; ++id)
        list.push_back(
            {{"id", id}, {"uid", "8"}, {"content", "处方" + std::to_string(id)}, {"createtime", "1700000000"}});
    return kit::Value{{"errNo", 0}, {"list", list}}.dump();
}

// A refusal whose errmsg is what the overlay is expected to show.
const char* const kRecipeRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

class DDMyRecipeControllerTest : public PagedListFixture {
protected:
    // The fixture's paging helpers work on the list path given here.
    DDMyRecipeControllerTest() : PagedListFixture("/snippet/list") {}

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // A default three-recipe page. Tests that need other data replace it before the list is
        // shown.
        service.answerJSON("/snippet/list", recipePage(1, 3));
    }

    // The list in front; it asks for its first page as it appears.
    void showList()
    {
        // Showing the stack is the action whose first-page load firstPage waits for.
        firstPage([&] { show(stack); });
    }

    kit::TableView& table() const override { return *list->tableView(); }
    // The fixture reads rows from this table and the shown page from the controller's model.
    std::shared_ptr<const void> shownPage() const override { return list->model(); }

    std::string rowText(int index) const
    {
        auto cell = list->tableView()->cellForRowAtIndexPath({0, index});
        // A missing cell shows up as "(no cell)" in the compared vector instead of a null
        // dereference.
        return cell ? cell->textLabel()->text() : "(no cell)";
    }

    std::vector<std::string> rowTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < rows(); ++i)
            texts.push_back(rowText(i));
        return texts;
    }

    void swipeDelete(int index)
    {
        auto cell = list->tableView()->cellForRowAtIndexPath({0, index});
        // ASSERT in a void helper returns only from the helper; the test then goes on.
        ASSERT_NE(cell, nullptr);
        tillora::test::swipeToDelete(*cell);
    }

    std::shared_ptr<DDMyRecipeController> list = std::make_shared<DDMyRecipeController>();
    // The list is the stack's root. Tests reset both pointers when the list must be destroyed.
    std::shared_ptr<kit::NavigationController> stack = DDNavigationController::initWithRootViewController(list);
};

// Loading -----------------------------------------------------------------------------------------

TEST_F(DDMyRecipeControllerTest, TheStoryboardMakesTheList)
{
    registerMainStoryboard();
    auto made = kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("DDMyRecipeController");
    EXPECT_NE(std::dynamic_pointer_cast<DDMyRecipeController>(made), nullptr);
}

TEST_F(DDMyRecipeControllerTest, AppearingAsksForTheFirstPageAndShowsEachRecipe)
{
    showList();
    EXPECT_NE(findOnScreen("我的处方"), nullptr);
    auto sent = service.requests("/snippet/list");
    ASSERT_EQ(sent.size(), 1u);
    // The first page is pn 0 with 20 rows asked for.
    EXPECT_EQ(sent[0].field("pn"), "0");
    EXPECT_EQ(sent[0].field("rn"), "20");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方1", "处方2", "处方3"}));
    auto cell = list->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(cell->accessoryType(), kit::TableViewCellAccessoryType::DisclosureIndicator);
    EXPECT_EQ(list->model()->list[0]->id, "1") << "a numeric id is kept as its text";
}

TEST_F(DDMyRecipeControllerTest, PagesTurnTheFooterOnAndOffByTheirSize)
{
    showList();
    // recipePage is passed so the fixture can build each page at the listed sizes.
    expectPagingBySize(
        {
            {10, false, -1, false},
            {11, true, 1, true},
            {20, true, 0, false},
        },
        recipePage);
}

TEST_F(DDMyRecipeControllerTest, FailedPagesKeepTheRowsAndStopPaging)
{
    // Twelve recipes, enough for the footer to be on before the next page is asked for.
    service.answerJSON("/snippet/list", recipePage(1, 12));
    showList();
    ASSERT_TRUE(footer()->enabled());

    service.answerJSON("/snippet/list", kRecipeRefusal);
    // A refused next page keeps the twelve rows and turns paging off.
    nextPage();
    waitForOverlay("服务器忙");
    EXPECT_EQ(rows(), 12);
    EXPECT_FALSE(footer()->enabled());
    kit::StatusOverlay::shared().dismiss();

    // The list holds a bare number where a recipe object belongs, so parsing fails.
    service.answerJSON("/snippet/list", R"({"errNo":0,"list":[{"id":1},7]})");
    pull();
    waitForOverlay("本地数据解析错误!");
    EXPECT_EQ(rows(), 12) << "a failed first page leaves the rows";
    EXPECT_FALSE(footer()->enabled());
}

TEST_F(DDMyRecipeControllerTest, ALatePageDoesNotLandOnARefreshedList)
{
    service.answerJSON("/snippet/list", recipePage(1, 20));
    showList();
    service.answerJSON("/snippet/list", recipePage(21, 20));
    // The next page's answer is held while a pull-to-refresh goes out and lands first.
    service.hold("/snippet/list");
    scrollToEnd();
    waitForRequests("/snippet/list", 2);

    // A refresh comes back first with the service's new list.
    service.answerJSON("/snippet/list", recipePage(50, 2));
    firstPage([&] { pull(); });
    ASSERT_EQ(rowTexts(), (std::vector<std::string>{"处方50", "处方51"}));

    service.release("/snippet/list");
    // Three answers: the first page, the refresh and the released late page. The late page must
    // not append rows 21 to 40.
    waitFor([&] { return service.answered("/snippet/list") == 3; }, "the late page");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方50", "处方51"}));
    EXPECT_EQ(list->model()->list.size(), 2u);
}

// Back from a form (adding a recipe) while the list's first load is still out: that load was asked
// before the form's change and may bring the list as it was, so the list asks again, and the old
// answer does not land.
TEST_F(DDMyRecipeControllerTest, BackFromAFormWhileALoadIsOutTheListAsksAgain)
{
    // The first load is held, so it is still out when the form is presented and dismissed.
    service.hold("/snippet/list");
    show(stack);
    waitForRequests("/snippet/list", 1);
    list->presentViewController(std::make_shared<kit::ViewController>(), false);
    kit::testing::runUntilIdle();

    service.answerJSON("/snippet/list", recipePage(1, 4)); // with the form's recipe; asked from now on
    firstPage([&] { list->presentedViewController()->dismissViewController(false); });
    // Closing the form asked for the list again, and that fresh answer is the one shown.
    EXPECT_EQ(service.requests("/snippet/list").size(), 2u);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方1", "处方2", "处方3", "处方4"}));

    service.release("/snippet/list");
    // The held first answer arrives last and is dropped; the rows stay as the second load left
    // them.
    waitFor([&] { return service.answered("/snippet/list") == 2; }, "the older answer");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方1", "处方2", "处方3", "处方4"}));
}

// Deleting ------------------------------------------------------------------------------------------

TEST_F(DDMyRecipeControllerTest, SwipingDeletesARecipeAndAFailedDeleteBringsItBack)
{
    service.answerJSON("/snippet/submit/del", R"({"errNo":0})");
    showList();

    // Row 1 holds recipe 2, so the delete request carries id 2.
    swipeDelete(1);
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方1", "处方3"})) << "gone at once";
    waitForRequests("/snippet/submit/del", 1);
    EXPECT_EQ(service.requests("/snippet/submit/del").at(0).field("id"), "2");
    EXPECT_EQ(rows(), 2);

    service.answerJSON("/snippet/submit/del", kRecipeRefusal);
    service.hold("/snippet/submit/del");
    // A held refusal: row 0 goes at once and returns only when the refusal arrives.
    swipeDelete(0);
    EXPECT_EQ(rows(), 1);
    service.release("/snippet/submit/del");
    waitForOverlay("服务器忙");
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方1", "处方3"})) << "back at its place";
}

TEST_F(DDMyRecipeControllerTest, AFailedDeleteDoesNotReturnIntoAShorterRefreshedList)
{
    service.answerJSON("/snippet/list", recipePage(1, 5));
    service.answerJSON("/snippet/submit/del", kRecipeRefusal);
    service.hold("/snippet/submit/del");
    showList();
    // Row 4 is recipe 5, whose delete is held and will fail.
    swipeDelete(4);

    // The refresh holds the recipe, since the service still has it.
    service.answerJSON("/snippet/list", recipePage(4, 2));
    firstPage([&] { pull(); });
    service.release("/snippet/submit/del");
    waitForOverlay("服务器忙");
    // The refresh already holds recipe 5, so the failed delete does not insert it again; the model
    // keeps exactly two entries.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方4", "处方5"}));
    EXPECT_EQ(list->model()->list.size(), 2u);
}

TEST_F(DDMyRecipeControllerTest, AFailedDeleteReturnsAtMostAtTheEndOfTheSameList)
{
    service.answerJSON("/snippet/submit/del", kRecipeRefusal);
    service.hold("/snippet/submit/del");
    showList();
    // Recipe 3, at index 2, waits on a failing delete.
    swipeDelete(2);
    waitForRequests("/snippet/submit/del", 1);

    // Meanwhile the two rows before it go for good.
    service.answerJSON("/snippet/submit/del", R"({"errNo":0})");
    swipeDelete(1);
    swipeDelete(0);
    waitFor([&] { return service.answered("/snippet/submit/del") == 2; }, "the two deletes");
    ASSERT_EQ(rows(), 0);

    service.release("/snippet/submit/del");
    waitForOverlay("服务器忙");
    // Index 2 no longer exists in the empty list, so recipe 3 returns at the end, as the only row.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"处方3"}));
}

TEST_F(DDMyRecipeControllerTest, ADeleteRunsToItsEndAfterTheListIsGone)
{
    service.answerJSON("/snippet/submit/del", kRecipeRefusal);
    service.hold("/snippet/submit/del");
    showList();
    swipeDelete(1);
    waitForRequests("/snippet/submit/del", 1);

    // Both the list and its stack are let go, and the weak pointer confirms the list is destroyed.
    std::weak_ptr<DDMyRecipeController> gone = list;
    show(std::make_shared<kit::ViewController>());
    list.reset();
    stack.reset();
    settle();
    ASSERT_TRUE(gone.expired());

    service.release("/snippet/submit/del");
    waitForOverlay("服务器忙");
    // The refusal is still shown, and no second delete request follows.
    EXPECT_EQ(service.requests("/snippet/submit/del").size(), 1u);
}

TEST_F(DDMyRecipeControllerTest, ARecipeWithoutIdCanBeNeitherDeletedNorSaved)
{
    // One recipe has no id key and one has an empty id.
    service.answerJSON("/snippet/list", R"({"errNo":0,"list":[{"content":"无编号"},{"id":"","content":"空编号"}]})");
    showList();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        auto cell = list->tableView()->cellForRowAtIndexPath({0, row});
        tillora::test::swipeRowLeft(*cell);
        // Swiping shows no delete button for either.
        EXPECT_EQ(kit::testing::findViewByText(*window, "删除"), nullptr) << "no delete button";

        kit::testing::tap(*cell);
        settle();
        auto* form = dynamic_cast<DDEditRecipeController*>(stack->topViewController());
        ASSERT_NE(form, nullptr);
        kit::testing::tap(*findOnScreen("保存"));
        EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
        EXPECT_EQ(kit::StatusOverlay::shared().text(), "这条处方无法保存");
        // cancel() closes the form so the next row can be tapped from the list.
        form->cancel();
        settle();
    }
    kit::testing::runUntilIdle();
    EXPECT_TRUE(service.requests("/snippet/submit/del").empty());
    EXPECT_TRUE(service.requests("/snippet/submit/edit").empty());
}

// Forms ---------------------------------------------------------------------------------------------

TEST_F(DDMyRecipeControllerTest, TheFormsOpenFromTheListWhichRefreshesOnComingBack)
{
    showList();

    // A row opens its recipe in the edit form.
    kit::testing::tap(*list->tableView()->cellForRowAtIndexPath({0, 1}));
    settle();
    auto edit = dynamic_cast<DDEditRecipeController*>(stack->topViewController());
    ASSERT_NE(edit, nullptr);
    // The form edits the very model object of row 1, not a copy.
    EXPECT_EQ(edit->model(), list->model()->list[1]);
    service.answerJSON("/snippet/list", recipePage(1, 4));
    // Closing the edit form makes the list ask again, which the four-recipe answer shows.
    firstPage([&] {
        edit->cancel();
        settle();
    });
    EXPECT_EQ(stack->topViewController(), list.get());
    EXPECT_EQ(rows(), 4);

    // The bar button presents the add form in a stack of its own.
    auto button = list->navigationItem().rightBarButtonItems().back()->customView();
    ASSERT_NE(button, nullptr);
    kit::testing::tap(*button);
    settle();
    auto presented = std::dynamic_pointer_cast<kit::NavigationController>(list->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto add = std::dynamic_pointer_cast<DDAddRecipeController>(presented->viewControllers().front());
    ASSERT_NE(add, nullptr);
    service.answerJSON("/snippet/list", recipePage(1, 5));
    firstPage([&] {
        add->cancel();
        settle();
    });
    EXPECT_EQ(list->presentedViewController(), nullptr);
    EXPECT_EQ(rows(), 5);
    // Three list requests: the first appearance and one each after the edit and add forms closed.
    EXPECT_EQ(service.requests("/snippet/list").size(), 3u);
}

} // namespace recipelist
