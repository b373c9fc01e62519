/*
 * Drives the search tab end to end against a fake service. Opening the screen fetches suggestion
 * words from /search/wordsug and shows them as tag views; searching posts to /search and fills a
 * sectioned result table, whose rows lead to other screens. The open and searchFor helpers wait on
 * the service's answer counts and the status overlay before any assertion. shownRows flattens the
 * table's data source into short strings, a kind prefix plus id or the row's text, so whole
 * sections can be compared at once. Several tests hold and release answers to check that only the
 * newest request's outcome is shown.
 */
#include "app/discovery/Search/TLSearchController.h"

#include "app/discovery/Search/DDSearchTagView.h"
#include "app/discovery/Search/TLSearchQuestionController.h"
#include "app/discovery/Search/TLSearchResultModel.h"
#include "app/discovery/Search/TLSearchUserController.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/controls/TextField.h"
#include "kit/ui/controllers/NavigationController.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <functional>

namespace searchtab {

using tillora::test::kExchangeGuardSeconds;

// Marks a payload as a successful answer by setting errNo to 0; failing answers are written as raw
// JSON instead.
std::string answerOf(kit::Value payload)
{
    payload["errNo"] = 0;
    return payload.dump();
}

// One result section as the answer carries it: a hasMore flag and the item list.
kit::Value section(bool hasMore, kit::Value data)
{
    return {{"hasMore", hasMore}, {"data", std::move(data)}};
}

// Only the first question has an extra text; the row height test relies on this to make its row
// taller.
const kit::Value kTwoQuestions = {{{"id", "77"}, {"content", "<qem>玉米</qem>叶子发黄"}, {"extra", "下面的叶子先黄"}},
    {{"id", "78"}, {"content", "<qem>玉米</qem>倒伏"}}};
// The second user's id is a number rather than a string, yet both show as u31 and u45 in
// shownRows, so the screen must accept either form.
const kit::Value kTwoUsers = {{{"id", "31"}, {"name", "老<qem>玉米</qem>"}}, {{"id", 45}, {"name", "玉米专家"}}};

class SearchTabTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // Registers the people screens so that tapping a user row can push a card; this is done
        // ahead of the base setup.
        registerPeopleScreens();
        ScreenFixture::SetUp();
    }

    // By default, one history word and three hot words. Waits for exactly one wordsug answer, then
    // lets layout settle so the tag views can be found.
    void open(const std::string& wordsug = answerOf({{"history", {"玉米"}}, {"hot", {"小麦锈病", "番茄", "苹果"}}}))
    {
        service.answerJSON("/search/wordsug", wordsug);
        show(stack);
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered("/search/wordsug") == 1; }, kExchangeGuardSeconds));
        kit::testing::runUntilIdle();
        settle();
    }

    // Searches with the keyboard's search key and waits until the answer is shown.
    void searchFor(const std::string& text, const std::string& answer)
    {
        service.answerJSON("/search", answer);
        // Counting answers from before the search lets the wait tell this answer from earlier
        // ones; the overlay must also be hidden before the rows are read.
        const std::size_t before = service.answered("/search");
        type(text);
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered("/search") > before && !kit::StatusOverlay::shared().isVisible(); },
            kExchangeGuardSeconds));
        settle();
    }

    // Puts the text into the field and presses search.
    void type(const std::string& text)
    {
        auto bar = screen->searchBar();
        bar->becomeFirstResponder();
        bar->setText(text);
        // A newline stands for the keyboard's search key.
        kit::testing::typeText("\n");
    }

    std::vector<std::shared_ptr<DDSearchTagView>> tagViews() const
    {
        std::vector<std::shared_ptr<DDSearchTagView>> found;
        // Tag views are direct subviews of the content view in the order they were added; the
        // tests treat the last one as the hot column.
        for (const auto& view : screen->contentView()->subviews())
            if (auto tags = std::dynamic_pointer_cast<DDSearchTagView>(view))
                found.push_back(tags);
        return found;
    }

    // Each row's kind and title (header and footer) or id (question and user), section by section.
    std::vector<std::vector<std::string>> shownRows() const
    {
        std::vector<std::vector<std::string>> sections;
        for (const auto& rows : screen->tableDataSourceArr()) {
            std::vector<std::string> shown;
            for (const auto& row : rows) {
                switch (row.cellType) {
                case TLSearchCellType::Question:
                    shown.push_back(
                        "q" + std::static_pointer_cast<TLSearchResultItemModel>(row.contentModel.lock())->id);
                    break;
                case TLSearchCellType::User:
                    shown.push_back(
                        "u" + std::to_string(std::static_pointer_cast<DDUser>(row.contentModel.lock())->uid()));
                    break;
                default:
                    // Header and footer rows are shown by their text.
                    shown.push_back(row.content);
                }
            }
            sections.push_back(shown);
        }
        return sections;
    }

    void tapRow(int section, int row)
    {
        auto& table = *screen->resultTableView();
        // Brings the row into view and lets layout run before asking the table for its cell.
        table.scrollToRowAtIndexPath({section, row}, kit::TableViewScrollPosition::None, false);
        kit::testing::runUntilIdle();
        kit::testing::tap(*table.cellForRowAtIndexPath({section, row}));
        settle();
    }

    // The controller currently on top of the navigation stack, used to see which screen a tap
    // pushed.
    std::shared_ptr<kit::ViewController> top() const { return stack->viewControllers().back(); }

    std::shared_ptr<TLSearchController> screen = std::make_shared<TLSearchController>();
    std::shared_ptr<kit::NavigationController> stack = DDNavigationController::initWithRootViewController(screen);
};

TEST_F(SearchTabTest, SuggestionColumnsStandByWhatTheAnswerHolds)
{
    struct Case {
        const char* what;
        kit::Value answer;
        std::vector<std::string> titles;
        double hotTop; // below the content's top; 0: under the history
    };
    // An empty history list still makes a history view, but one of zero height, so the hot column
    // sits at 52 from the content's top. A history that is not a list makes no view at all. When
    // history words do show, the hot column starts 40 below the history view.
    const Case cases[] = {
        {"both", {{"history", {"玉米"}}, {"hot", {"小麦", "番茄"}}}, {"历史搜索", "人气搜索"}, 0},
        {"an empty history", {{"history", kit::Value::array()}, {"hot", {"小麦", "番茄", "苹果"}}},
            {"历史搜索", "人气搜索"}, 52},
        {"no history", {{"hot", {"小麦"}}}, {"人气搜索"}, 52},
        {"a history that is no list", {{"history", "玉米"}, {"hot", {"小麦"}}}, {"人气搜索"}, 52},
        {"neither", kit::Value::object(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen and stack for each case, so tag views from the previous case are not
        // counted.
        screen = std::make_shared<TLSearchController>();
        stack = DDNavigationController::initWithRootViewController(screen);
        service.answerJSON("/search/wordsug", answerOf(c.answer));
        // Waiting for a count above the earlier total keeps one case's answer from satisfying the
        // next.
        const std::size_t before = service.answered("/search/wordsug");
        show(stack);
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered("/search/wordsug") > before; }, kExchangeGuardSeconds));
        kit::testing::runUntilIdle();
        auto views = tagViews();
        ASSERT_EQ(views.size(), c.titles.size());
        for (std::size_t i = 0; i < views.size(); ++i)
            EXPECT_EQ(views[i]->title(), c.titles[i]);
        // With no tag view there is nothing to place, and the scroll check is skipped too.
        if (views.empty())
            continue;
        auto hot = views.back();
        EXPECT_DOUBLE_EQ(hot->frame().midX(), screen->contentView()->bounds().midX());
        if (c.hotTop > 0)
            EXPECT_DOUBLE_EQ(hot->frame().minY(), c.hotTop);
        else
            EXPECT_DOUBLE_EQ(hot->frame().minY(), views.front()->frame().maxY() + 40);
        // Content scrolling is on whenever a column is shown; the next test checks that a failed
        // answer leaves it off.
        EXPECT_TRUE(screen->enableContentScroll());
    }
}

TEST_F(SearchTabTest, FailedSuggestionsShowNothing)
{
    // errNo 7 marks a failure; unlike a failed search, the suggestions show no columns and no
    // overlay.
    open(R"({"errNo":7,"errmsg":"服务器忙"})");
    EXPECT_TRUE(tagViews().empty());
    EXPECT_FALSE(screen->enableContentScroll());
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
    // Exactly one request: the failure is not retried.
    EXPECT_EQ(service.requests("/search/wordsug").size(), 1u);
}

TEST_F(SearchTabTest, TappedWordIsSearchedAsShownAndFillsTheField)
{
    // The hot word keeps its surrounding spaces; tapping it must send and show the word unchanged,
    // whereas the search key trims typed text.
    open(answerOf({{"hot", {" 小麦 ", "番茄"}}}));
    service.answerJSON("/search", answerOf({{"q", section(false, kTwoQuestions)}}));
    auto word = kit::testing::findViewByText(*tagViews().front(), " 小麦 ");
    ASSERT_TRUE(word);
    kit::testing::tap(*word);
    // The result table becoming visible marks the search as answered.
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return !screen->resultTableView()->isHidden(); }, kExchangeGuardSeconds));
    EXPECT_EQ(service.requests("/search").back().field("word"), " 小麦 ");
    EXPECT_EQ(screen->searchBar()->text(), " 小麦 ");
}

TEST_F(SearchTabTest, ResultsAreSectionedQuestionsFirst)
{
    struct Case {
        const char* what;
        kit::Value answer;
        std::vector<std::vector<std::string>> rows;
    };
    // Each section is a header, its items, and a footer only when that section's hasMore is true.
    // Questions come first whatever the key order in the answer. A section with no items is
    // dropped, even if hasMore is set.
    const Case cases[] = {
        {"both with more questions", {{"u", section(false, kTwoUsers)}, {"q", section(true, kTwoQuestions)}},
            {{"问题", "q77", "q78", "查看所有问题"}, {"用户", "u31", "u45"}}},
        {"more users only", {{"q", section(false, kTwoQuestions)}, {"u", section(true, kTwoUsers)}},
            {{"问题", "q77", "q78"}, {"用户", "u31", "u45", "查看所有用户"}}},
        {"no questions though more", {{"q", section(true, kit::Value::array())}, {"u", section(false, kTwoUsers)}},
            {{"用户", "u31", "u45"}}},
        {"nothing", {{"q", section(false, kit::Value::array())}, {"u", section(false, kit::Value::array())}}, {}},
        {"no lists at all", kit::Value::object(), {}},
    };
    // The same screen is searched for every case, so each answer must replace the previous rows
    // completely.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        searchFor("玉米", answerOf(c.answer));
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_FALSE(screen->resultTableView()->isHidden());
        // The not-found view shows exactly when no section remains.
        EXPECT_EQ(screen->notFondView()->isHidden(), !c.rows.empty());
        // A search ends editing of the field.
        EXPECT_FALSE(screen->searchBar()->isFirstResponder());
    }
    // The last case left no rows, so the not-found text must be visible at this point.
    auto notFound = kit::testing::findViewByText(*screen->notFondView(), "很抱歉, 未找到结果");
    ASSERT_TRUE(notFound);
    EXPECT_TRUE(kit::testing::isVisible(*notFound));
}

TEST_F(SearchTabTest, RowHeightsAreOnePerKindAndUsersAre47)
{
    open();
    searchFor("玉米", answerOf({{"q", section(true, kTwoQuestions)}, {"u", section(true, kTwoUsers)}}));
    auto& table = *screen->resultTableView();
    // Index pairs follow shownRows: in each section row 0 is the header, rows 1 and 2 the items,
    // row 3 the footer.
    auto height = [&](int s, int r) { return table.rectForRowAtIndexPath({s, r}).height(); };
    EXPECT_DOUBLE_EQ(height(0, 0), height(1, 0)) << "headers";
    EXPECT_DOUBLE_EQ(height(0, 3), height(1, 3)) << "footers";
    EXPECT_DOUBLE_EQ(height(1, 1), 47);
    // Question 77 has an extra text and 78 has none, so the first question row must be taller than
    // the second.
    EXPECT_GT(height(0, 1), height(0, 2)) << "a question with a second text is taller";
    // The height the table uses for a question row is the one stored in its data source entry.
    EXPECT_DOUBLE_EQ(screen->tableDataSourceArr()[0][1].cellHeight, height(0, 1));
}

TEST_F(SearchTabTest, SearchKeySendsTheTrimmedTextAndBlanksNothing)
{
    open();
    // A field of blanks trims to nothing and sends no request.
    type("   ");
    kit::testing::runUntilIdle();
    EXPECT_TRUE(service.requests("/search").empty());
    searchFor("  玉米 ", answerOf({{"q", section(false, kTwoQuestions)}}));
    // The word sent is trimmed, but the field keeps what was typed.
    EXPECT_EQ(service.requests("/search").back().field("word"), "玉米");
    EXPECT_EQ(screen->searchBar()->text(), "  玉米 ") << "the field keeps its text";
}

TEST_F(SearchTabTest, FailedSearchKeepsTheResultsShown)
{
    open();
    searchFor("玉米", answerOf({{"q", section(false, kTwoQuestions)}}));
    // The second search fails; its errmsg appears in the shared overlay while the first search's
    // rows stay.
    service.answerJSON("/search", R"({"errNo":7,"errmsg":"服务器忙"})");
    type("小麦");
    auto& overlay = kit::StatusOverlay::shared();
    EXPECT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return overlay.isVisible() && overlay.text() == "服务器忙"; }, kExchangeGuardSeconds));
    EXPECT_EQ(shownRows(), (std::vector<std::vector<std::string>>{{"问题", "q77", "q78"}}));
    EXPECT_FALSE(screen->resultTableView()->isHidden());
}

TEST_F(SearchTabTest, OnlyTheNewestSearchIsShown)
{
    open();
    // The first search's answer is held on its way while a second search is answered.
    service.answerJSON("/search", answerOf({{"q", section(false, kTwoQuestions)}}));
    // Holding delays answers on this path until release, so the first request goes out but its
    // answer waits.
    service.hold("/search");
    type("玉米");
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return service.requests("/search").size() == 1; }, kExchangeGuardSeconds));
    searchFor("小麦", answerOf({{"u", section(false, kTwoUsers)}}));
    EXPECT_EQ(shownRows(), (std::vector<std::vector<std::string>>{{"用户", "u31", "u45"}}));

    // Releasing lets the older answer arrive after the newer one; the rows must stay those of the
    // newer search.
    service.release("/search");
    // Two answers in all: the held first search and the second one.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return service.answered("/search") == 2; }, kExchangeGuardSeconds));
    settle();
    EXPECT_EQ(shownRows(), (std::vector<std::vector<std::string>>{{"用户", "u31", "u45"}}));
}

TEST_F(SearchTabTest, RowsOpenTheirScreens)
{
    open();
    searchFor("玉米", answerOf({{"q", section(true, kTwoQuestions)}, {"u", section(true, kTwoUsers)}}));

    // Section 0 holds questions (header, q77, q78, footer) and section 1 holds users (header, u31,
    // u45, footer).
    tapRow(0, 0);
    EXPECT_EQ(top(), screen) << "a header opens nothing";

    tapRow(0, 2);
    auto detail = std::dynamic_pointer_cast<DDQbController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->qid(), "78");
    stack->popToRootViewController(false);
    settle();

    tapRow(1, 1);
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(top());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uid(), 31);
    stack->popToRootViewController(false);
    settle();

    // The field's text as it is now, not the word searched.
    screen->searchBar()->setText(" 小麦 ");
    tapRow(0, 3);
    auto questions = std::dynamic_pointer_cast<TLSearchQuestionController>(top());
    ASSERT_TRUE(questions);
    // The footer reads the field at tap time and trims it, so a field of " 小麦 " opens the list for
    // the trimmed word.
    EXPECT_EQ(questions->keyword(), "小麦");
    stack->popToRootViewController(false);
    settle();

    // A field of blanks: the list of the results shown, never an empty word.
    screen->searchBar()->setText("   ");
    tapRow(1, 3);
    auto users = std::dynamic_pointer_cast<TLSearchUserController>(top());
    ASSERT_TRUE(users);
    // With a blank field the footer falls back to the word whose results are on show.
    EXPECT_EQ(users->keyword(), "玉米");
}

TEST_F(SearchTabTest, EditingDimsTheScreenUntilATapEndsIt)
{
    open();
    auto bar = screen->searchBar();
    bar->becomeFirstResponder();
    // While the field is edited, bgControl is the dimming layer; it covers the whole view and sits
    // above every other subview.
    auto layer = screen->bgControl();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->frame(), screen->view()->bounds());
    EXPECT_EQ(screen->view()->subviews().back(), layer) << "over everything";
    // Once 0.3 has passed, the layer's alpha has reached 1.
    kit::testing::advance(0.3);
    EXPECT_DOUBLE_EQ(layer->alpha(), 1);

    auto word = kit::testing::findViewByText(*tagViews().back(), "番茄");
    // The tap lands on the layer instead of the tag: no search starts, editing ends, and the layer
    // fades to 0 and leaves its superview after another 0.3.
    kit::testing::tap(*word);
    EXPECT_TRUE(service.requests("/search").empty()) << "the layer takes the tap";
    EXPECT_FALSE(bar->isFirstResponder());
    EXPECT_DOUBLE_EQ(layer->alpha(), 0);
    kit::testing::advance(0.3);
    EXPECT_EQ(layer->superview(), nullptr);
    // Once the test drops its own pointer, bgControl returns null, so the screen's reference does
    // not keep the removed layer alive.
    layer.reset();
    EXPECT_FALSE(screen->bgControl()) << "nothing else keeps it";
}

TEST_F(SearchTabTest, ClearingTheFieldGoesBackToTheSuggestions)
{
    open();
    // An answer with no lists leaves the not-found view showing.
    searchFor("玉米", answerOf(kit::Value::object()));
    EXPECT_FALSE(screen->notFondView()->isHidden());
    auto bar = screen->searchBar();
    bar->becomeFirstResponder();
    // Typing more into the field while results show leaves them in place.
    kit::testing::typeText("x");
    EXPECT_FALSE(screen->resultTableView()->isHidden()) << "other changes leave the results";
    // Deleting down to an empty field hides both the results and the not-found view.
    while (!bar->text().empty())
        bar->searchField().deleteBackward();
    EXPECT_TRUE(screen->resultTableView()->isHidden());
    EXPECT_TRUE(screen->notFondView()->isHidden());
}

} // namespace searchtab
