// A farmer's way through search on the demo service: search a word, open a matching question, page
// through all matching questions, then find a user and open the card.
#include "tests/tools/DemoServiceFixture.h"

#include "app/discovery/Search/TLSearchController.h"
#include "app/discovery/Search/TLSearchQuestionController.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/Library/DDNavigationController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Model/TLQBModel.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

// Shows a navigation stack rooted at the search controller, with the people screens registered so
// result rows can open user cards.
class SearchJourneyTest : public WindowJourneyTest {
protected:
    SearchJourneyTest()
    {
        registerPeopleScreens();
        showOnWindow(stack);
    }

    // Submits a word through the search bar and waits until a new result model replaces the one
    // before. A second search therefore does not pass on the first search's results.
    void search(const std::string& word)
    {
        auto before = search_->resultModel();
        auto bar = search_->searchBar();
        bar->becomeFirstResponder();
        bar->setText(word);
        kit::testing::typeText("\n");
        ASSERT_TRUE(waitFor([&] { return search_->resultModel() && search_->resultModel() != before; })) << word;
        kit::testing::advance(1);
    }

    void tapRow(int section, int row)
    {
        // Scrolls the row into view without animation and lets the loop run so its cell is laid
        // out before it is tapped.
        auto& table = *search_->resultTableView();
        table.scrollToRowAtIndexPath({section, row}, kit::TableViewScrollPosition::None, false);
        kit::testing::runUntilIdle();
        kit::testing::tap(*table.cellForRowAtIndexPath({section, row}));
        kit::testing::advance(1);
    }

    // Pops straight back to the search screen between steps.
    void back()
    {
        stack->popToRootViewController(false);
        kit::testing::advance(1);
    }

    // Declared before stack, whose initializer roots on it.
    std::shared_ptr<TLSearchController> search_ = std::make_shared<TLSearchController>();
    std::shared_ptr<DDNavigationController> stack = DDNavigationController::initWithRootViewController(search_);
};

TEST_F(SearchJourneyTest, SearchOpenAQuestionAllOfThemAndAUser)
{
    search("叶");
    // A word matching only questions gives one section of seven rows. Row 0 is the header, rows 1
    // to 5 the questions, and row 6 the footer.
    ASSERT_EQ(search_->tableDataSourceArr().size(), 1u) << "questions only";
    const auto& rows = search_->tableDataSourceArr()[0];
    ASSERT_EQ(rows.size(), 7u) << "header, five questions, footer";
    // The row holds its model weakly, so it is locked for the check.
    auto first = std::static_pointer_cast<TLSearchResultItemModel>(rows[1].contentModel.lock());
    EXPECT_NE(first->attrContent()->string().find("叶"), std::string::npos);

    tapRow(0, 1);
    auto detail = std::dynamic_pointer_cast<DDQbController>(stack->viewControllers().back());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitFor([&] { return detail->model() != nullptr; }));
    // The question opened is the one in the tapped row.
    EXPECT_EQ(detail->qid(), first->id);
    back();

    // The footer row opens the full question list for the same keyword, which pages in all sixteen
    // matches.
    tapRow(0, 6);
    auto all = std::dynamic_pointer_cast<TLSearchQuestionController>(stack->viewControllers().back());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->keyword(), "叶");
    ASSERT_TRUE(waitFor([&] { return all->model() && all->model()->data.size() == 16; }));
    back();

    // Searching a user's name gives only a users section; its first user row opens that user's
    // card, uid 1001.
    search("张");
    ASSERT_EQ(search_->tableDataSourceArr().size(), 1u) << "users only";
    tapRow(0, 1);
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(stack->viewControllers().back());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uid(), 1001);
}

} // namespace
