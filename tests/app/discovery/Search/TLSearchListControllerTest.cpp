/*
 * Tests the two paged search lists, questions and users, which share TLSearchListController and
 * are driven through ListFixture's open, pull, scrollToEnd and exchange helpers. Each request
 * carries the word plus pn, the count already loaded, and rn, which is 20. ListKind bundles a
 * list's path, constructor, item maker and the first-page size from which the footer offers more,
 * so one test body covers both lists. Held and released answers check that a refresh or a new word
 * supersedes older loads and that a late page is dropped. The back item and its tap area are
 * checked last.
 */
#include "app/discovery/Search/TLSearchQuestionController.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/discovery/Search/TLSearchUserController.h"

#include "app/Library/NetManager/DDNetManager.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "tests/app/questions/List/ListFixture.h"

#include <functional>

namespace searchlists {

// Question ids run 100+i as strings, so questionItems(20, 3) gives ids 120 to 122.
kit::Value questionItems(int first, int count)
{
    kit::Value items = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        items.push_back({{"id", std::to_string(100 + i)}, {"content", "<qem>玉米</qem>问题" + std::to_string(i)}});
    return items;
}

// User ids run 500+i as strings; userItems(40, 2) gives 540 and 541.
kit::Value userItems(int first, int count)
{
    kit::Value items = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        items.push_back({{"id", std::to_string(500 + i)}, {"name", "<qem>玉米</qem>农户" + std::to_string(i)}});
    return items;
}

// A successful answer page wrapping the given items.
std::string page(const kit::Value& items)
{
    return kit::Value{{"errNo", 0}, {"data", items}}.dump();
}

// One of the two lists, as the tests drive it.
struct ListKind {
    const char* path;
    // Builds the list for a keyword; the lambdas return each concrete controller as the shared
    // base.
    std::shared_ptr<TLSearchListController> (*make)(std::string keyword);
    kit::Value (*items)(int first, int count);
    int fewestForPaging; // the smallest first page that offers more
};

// Questions offer more from 11 items: a first page of 10 disables the footer, while 11 and 15
// enable it.
const ListKind kQuestions{"/search/q",
    [](std::string word) -> std::shared_ptr<TLSearchListController> {
        return TLSearchQuestionController::initWithKeyword(std::move(word));
    },
    questionItems, 11};
// Users offer more only from a page of 20: first pages of 19 and 15 disable the footer, and 20
// enables it.
const ListKind kUsers{"/search/user",
    [](std::string word) -> std::shared_ptr<TLSearchListController> {
        return TLSearchUserController::initWithKeyword(std::move(word));
    },
    userItems, 20};

class SearchListTest : public ListFixture {
protected:
    std::shared_ptr<TLSearchListController> openList(
        const ListKind& kind, const std::string& body, std::string word = "玉米")
    {
        // Registers the first page's answer before the list is built and opened.
        service.answerJSON(kind.path, body);
        auto list = kind.make(std::move(word));
        open(list, kind.path);
        return list;
    }

    // The word typed into the list's own bar and searched.
    void search(const std::string& word)
    {
        // Uses the list's own search bar, not the search tab's; a newline presses search.
        auto bar = std::static_pointer_cast<TLSearchListController>(screen)->searchBar();
        bar->becomeFirstResponder();
        bar->setText(word);
        kit::testing::typeText("\n");
    }

    bool refreshing() const
    {
        // Looks for the pull-to-refresh header among the table's subviews; having no header counts
        // as not refreshing.
        for (const auto& subview : screen->tableView()->subviews())
            if (auto header = std::dynamic_pointer_cast<kit::PullToRefreshView>(subview))
                return header->state() == kit::PullToRefreshState::Refreshing;
        return false;
    }
};

TEST_F(SearchListTest, EachListPagesByItsOwnRuleFromTheCountLoaded)
{
    for (const ListKind* kind : {&kQuestions, &kUsers}) {
        for (int first : {kind->fewestForPaging - 1, kind->fewestForPaging, 15}) {
            SCOPED_TRACE(std::string(kind->path) + " first page " + std::to_string(first));
            // The request count before this round, so exchange can wait for the first page plus
            // one more.
            const std::size_t before = service.requests(kind->path).size();
            openList(*kind, page(kind->items(0, first)));
            auto sent = service.requests(kind->path).back();
            EXPECT_EQ(sent.field("word"), "玉米");
            // The first page asks from 0 for 20 items, for either list.
            EXPECT_EQ(sent.field("pn"), "0");
            EXPECT_EQ(sent.field("rn"), "20");
            EXPECT_EQ(rows(), first);
            // Worked case for questions with 15 first: 15 reaches 11, so the footer pages, the
            // next request asks pn 15, and the empty page that answers disables the footer.
            const bool paging = first >= kind->fewestForPaging;
            EXPECT_EQ(footer()->enabled(), paging);
            if (paging) {
                service.answerJSON(kind->path, page(kind->items(first, 0)));
                scrollToEnd();
                exchange(kind->path, before + 2, [&] { return !footer()->loading(); });
                EXPECT_EQ(service.requests(kind->path).back().field("pn"), std::to_string(first));
                EXPECT_EQ(rows(), first) << "an empty page changes nothing";
                EXPECT_FALSE(footer()->enabled());
            }
            // Back to the root so the next round opens a fresh list.
            stack->popToRootViewController(false);
            kit::testing::runUntilIdle();
        }
    }
}

TEST_F(SearchListTest, LaterPagesAppendInOrder)
{
    auto list = std::static_pointer_cast<TLSearchQuestionController>(openList(kQuestions, page(questionItems(0, 20))));
    service.answerJSON(kQuestions.path, page(questionItems(20, 3)));
    scrollToEnd();
    // The second request asks from 20, and the three new items follow the first twenty: ids 100
    // through 122 in order.
    exchange(kQuestions.path, 2, [&] { return rows() == 23; });
    EXPECT_EQ(service.requests(kQuestions.path).back().field("pn"), "20");
    EXPECT_EQ(list->model()->data.front()->id, "100");
    EXPECT_EQ(list->model()->data.back()->id, "122");
}

TEST_F(SearchListTest, PullReplacesTheListWithoutTheLoadingState)
{
    openList(kUsers, page(userItems(0, 20)));
    service.answerJSON(kUsers.path, page(userItems(40, 2)));
    // The refresh is held so the screen can be checked mid-load: a pull does not use the loading
    // state.
    service.hold(kUsers.path);
    pull();
    EXPECT_FALSE(screen->showLoading());
    service.release(kUsers.path);
    exchange(kUsers.path, 2, [&] { return rows() == 2; });
    EXPECT_EQ(service.requests(kUsers.path).back().field("pn"), "0");
    // A refresh replaces the rows rather than appending to them: two rows remain, starting at user
    // 540.
    EXPECT_EQ(std::static_pointer_cast<TLSearchUserController>(screen)->userList().front()->uid(), 540);
}

TEST_F(SearchListTest, APageLateForARefreshDoesNotLandOnTheRefreshedList)
{
    openList(kQuestions, page(questionItems(0, 20)));
    // The next page is held on its way...
    service.answerJSON(kQuestions.path, page(questionItems(20, 5)));
    service.hold(kQuestions.path);
    scrollToEnd();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kQuestions.path).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    // ...while a refresh is answered.
    service.answerJSON(kQuestions.path, page(questionItems(60, 12)));
    pull();
    // Three requests: the first page, the held next page, and the refresh that brings 12.
    exchange(kQuestions.path, 3, [&] { return rows() == 12; });
    service.release(kQuestions.path);
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered(kQuestions.path) == 3; }, tillora::test::kExchangeGuardSeconds));
    // Time passes after the late page arrives, yet the rows stay the refresh's 12, ending at id
    // 171 (items 60 to 71).
    kit::testing::advance(1);
    EXPECT_EQ(rows(), 12);
    auto list = std::static_pointer_cast<TLSearchQuestionController>(screen);
    EXPECT_EQ(list->model()->data.back()->id, "171");
    // The refreshed page has 12 items, at least 11, so the footer stays enabled.
    EXPECT_TRUE(footer()->enabled()) << "paging follows the refreshed page";
}

TEST_F(SearchListTest, ANewWordEndsTheLoadItReplacesAndPullsGoOnAfterIt)
{
    struct Case {
        const char* name;
        std::function<void()> start; // the older load, held on its way
    };
    // Each case starts a different older load that is still held when the new word is searched.
    const Case cases[] = {
        {"a pull", [&] { pull(); }},
        {"the footer's page", [&] { scrollToEnd(); }},
        {"an earlier word", [&] { search("大豆"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = service.requests(kQuestions.path).size();
        openList(kQuestions, page(questionItems(0, 20)));
        service.hold(kQuestions.path);
        c.start();
        // before + 2 counts the first page plus the held older load.
        ASSERT_TRUE(
            kit::RunLoop::main().runUntil([&] { return service.requests(kQuestions.path).size() == before + 2; },
                tillora::test::kExchangeGuardSeconds));

        service.answerJSON(kQuestions.path, page(questionItems(40, 12))); // ends the hold for the new word
        search("小麦");
        // The new word's answer shows, and every loading sign left by the older load is cleared.
        exchange(kQuestions.path, before + 3, [&] { return rows() == 12 && !screen->showLoading(); });
        EXPECT_FALSE(refreshing());
        EXPECT_FALSE(footer()->loading());
        EXPECT_TRUE(footer()->enabled());
        // The older answer is released only afterwards; the next pull must still use the new word.
        service.release(kQuestions.path);

        service.answerJSON(kQuestions.path, page(questionItems(80, 3)));
        pull();
        // The pull replaces the rows with three items and asks for the new word.
        exchange(kQuestions.path, before + 4, [&] { return rows() == 3 && !refreshing(); });
        EXPECT_EQ(service.requests(kQuestions.path).back().field("word"), "小麦");
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(SearchListTest, AnEmptyWordSearchesNothing)
{
    // A list with an empty keyword is pushed directly, since no request is expected; it shows no
    // loading and no rows.
    auto list = kUsers.make("");
    screen = list;
    stack->pushViewController(list, false);
    settle();
    EXPECT_TRUE(service.requests(kUsers.path).empty());
    EXPECT_FALSE(list->showLoading());
    EXPECT_EQ(rows(), 0);
}

TEST_F(SearchListTest, SearchingAgainReloadsForTheTrimmedWord)
{
    auto list = openList(kQuestions, page(questionItems(0, 3)));
    auto bar = list->searchBar();
    ASSERT_TRUE(bar);
    // The bar starts with the keyword and its placeholder.
    EXPECT_EQ(bar->text(), "玉米");
    EXPECT_EQ(bar->placeholder(), "搜索");

    bar->becomeFirstResponder();
    bar->setText("   ");
    kit::testing::typeText("\n");
    // Blanks send nothing: there is still only the first page's request.
    EXPECT_EQ(service.requests(kQuestions.path).size(), 1u) << "blanks search nothing";

    service.answerJSON(kQuestions.path, page(questionItems(30, 2)));
    service.hold(kQuestions.path);
    bar->setText(" 小麦 ");
    kit::testing::typeText("\n");
    // A new word shows the loading state while its answer is held, and ends editing.
    EXPECT_TRUE(list->showLoading());
    EXPECT_FALSE(bar->isFirstResponder());
    service.release(kQuestions.path);
    exchange(kQuestions.path, 2, [&] { return rows() == 2; });
    // The word is trimmed both in the request and in the stored keyword.
    EXPECT_EQ(service.requests(kQuestions.path).back().field("word"), "小麦");
    EXPECT_EQ(list->keyword(), "小麦");
}

TEST_F(SearchListTest, FailuresKeepTheRowsAndStopPaging)
{
    openList(kUsers, page(userItems(0, 20)));
    service.answerJSON(kUsers.path, R"({"errNo":7,"errmsg":"服务器忙"})");
    // A failed next page shows the errmsg in the overlay and disables the footer; a failed pull
    // then keeps the 20 rows and no loading state.
    scrollToEnd();
    waitForOverlay("服务器忙");
    EXPECT_FALSE(footer()->enabled());
    pull();
    waitForOverlay("服务器忙");
    EXPECT_EQ(rows(), 20);
    EXPECT_FALSE(screen->showLoading());
}

TEST_F(SearchListTest, RowsOpenTheQuestionOrTheCard)
{
    registerPeopleScreens();
    openList(kQuestions, page(questionItems(0, 2)));
    // Row 1 is the second item, so question 101 opens.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 1});
    auto detail = std::dynamic_pointer_cast<DDQbController>(pushed());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->qid(), "101");
    stack->popToRootViewController(false);
    kit::testing::runUntilIdle();

    openList(kUsers, page(userItems(0, 2)));
    // User rows are 47 high, and row 1 opens user 501.
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(*screen->tableView(), {0, 0}), 47);
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 1});
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(pushed());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uid(), 501);
}

TEST_F(SearchListTest, BackItemIsTheBareChevronCloseToTheEdge)
{
    for (const ListKind* kind : {&kQuestions, &kUsers}) {
        SCOPED_TRACE(kind->path);
        auto list = openList(*kind, page(kind->items(0, 1)));
        const auto& items = list->navigationItem().leftBarButtonItems();
        // The title-less chevron image sits between two spacer items of width -15.
        ASSERT_EQ(items.size(), 3u);
        EXPECT_DOUBLE_EQ(items[0]->width(), -15);
        EXPECT_TRUE(items[1]->image());
        EXPECT_TRUE(items[1]->title().empty());
        EXPECT_DOUBLE_EQ(items[2]->width(), -15);

        auto& bar = stack->navigationBar();
        ASSERT_EQ(bar.leftItemViews().size(), 1u);
        kit::View& chevron = *bar.leftItemViews().front();
        const kit::Rect shown = chevron.convertRect(chevron.bounds(), window.get());
        // The chevron shows within 8 of the window's left edge, and the search field starts past
        // 22.
        EXPECT_LT(shown.minX(), 8) << "close to the edge";
        kit::View& field = list->searchBar()->searchField();
        EXPECT_GT(field.convertRect(field.bounds(), window.get()).minX(), 22);

        // A finger on the chevron where it shows, or beside it short of the search field.
        for (double x : {shown.midX(), 14.0, 18.0, 22.0}) {
            SCOPED_TRACE(x);
            // An earlier tap may have popped the list, so one is reopened whenever only the root
            // remains.
            if (stack->viewControllers().size() == 1)
                openList(*kind, page(kind->items(0, 1)));
            kit::testing::tap(*window, {x, shown.midY()});
            settle();
            // Every tap in that band pops back to the root.
            EXPECT_EQ(stack->viewControllers().size(), 1u);
        }
    }
}

} // namespace searchlists
