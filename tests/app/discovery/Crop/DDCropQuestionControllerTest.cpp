/*
 * Tests the crop-question list screen against a fake service on /question/interested, using
 * ListFixture for opening, pulling, footer paging and request exchanges. page builds answers whose
 * ids, contents and times follow from an index, so each test can predict the cursor of the next
 * page. openList opens the screen on a first page and waits for its refresh to end. The tests
 * cover paging by the last dated question's time after each upward drag, row height caching, the
 * timed end of refreshAction, failures, and races between held pages and a pull-to-refresh.
 */
#include "app/discovery/Crop/DDCropQuestionController.h"

#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Model/DDMyAskModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "tests/app/questions/List/ListFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace cropquestions {

constexpr const char* kPath = "/question/interested";

// Questions from index `first` on, newest first; `undated` of them at the end carry no time.
std::string page(int first, int count, int undated = 0)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i) {
        // Question i has id 900 + i and, when dated, the time 1699990000 − i, so later indexes are
        // older and each page reads newest first.
        kit::Value question{{"id", std::to_string(900 + i)}, {"content", "作物问题" + std::to_string(i)},
            {"replycount", "1"}, {"asker", {{"id", 31}}}};
        // The last `undated` questions get no createtime; for example, page(0, 4, 2) dates only
        // indexes 0 and 1.
        if (i < first + count - undated)
            question["createtime"] = std::to_string(1699990000 - i);
        list.push_back(std::move(question));
    }
    return kit::Value{{"errNo", 0}, {"list", std::move(list)}}.dump();
}

class DDCropQuestionControllerTest : public ListFixture {
protected:
    std::shared_ptr<DDCropQuestionController> openList(std::string firstPage)
    {
        service.answerJSON(kPath, std::move(firstPage));
        auto made = std::make_shared<DDCropQuestionController>();
        open(made, kPath);
        // Waits for the first request to be answered and for the header to stop refreshing.
        exchange(kPath, 1, [&] { return !refreshing(); });
        return made;
    }

    std::shared_ptr<kit::PullToRefreshView> pullHeader() const
    {
        // Looks for the header among the table view's direct subviews; returns null if none is
        // there.
        for (const auto& subview : screen->tableView()->subviews())
            if (auto header = std::dynamic_pointer_cast<kit::PullToRefreshView>(subview))
                return header;
        return nullptr;
    }

    bool refreshing() const
    {
        auto header = pullHeader();
        return header && header->state() == kit::PullToRefreshState::Refreshing;
    }

    const std::vector<std::shared_ptr<TLQuestionModel>>& questions() const
    {
        // Reads the controller's own question list rather than the table's rows.
        return std::static_pointer_cast<DDCropQuestionController>(screen)->questionList();
    }

    // A finger drawn up the list, as a reader asking for more.
    void dragUp()
    {
        const auto frame = screen->tableView()->frame();
        // Swipes 100 points upward along the table's centre line, starting 40 points above its
        // bottom.
        kit::testing::swipe(*window, {frame.midX(), frame.maxY() - 40}, {frame.midX(), frame.maxY() - 140});
        settle();
    }

    // Drags up, waits for the footer, and lets it ask.
    void pageOnce()
    {
        dragUp();
        // A drag must have enabled the footer before the scroll to the end lets it request.
        ASSERT_TRUE(footer()->enabled());
        scrollToEnd();
    }
};

TEST_F(DDCropQuestionControllerTest, PagesAfterEachUpwardDragByTheLastQuestionsTime)
{
    auto list = openList(page(0, 3));
    EXPECT_EQ(list->title(), "关注作物的问题");
    EXPECT_EQ(rows(), 3);
    auto first = service.requests(kPath).at(0);
    // The first request sends only rn=20, with no cursor, crop or user fields.
    EXPECT_EQ(first.form, (std::vector<std::pair<std::string, std::string>>{{"rn", "20"}})) << "no crop, no user";
    EXPECT_FALSE(footer()->enabled()) << "a short page too waits for a drag";

    service.answerJSON(kPath, page(3, 2));
    pageOnce();
    exchange(kPath, 2, [&] { return rows() == 5; });
    // The cursor is the time of the last loaded question, index 2: 1699990000 − 2.
    EXPECT_EQ(service.requests(kPath).at(1).field("precreatetime"), std::to_string(1699990000 - 2));
    EXPECT_EQ(service.requests(kPath).at(1).field("rn"), "20");
    EXPECT_EQ(questions().back()->content, "作物问题4");
    ASSERT_NE(list->model(), nullptr);
    EXPECT_EQ(list->model()->list, questions()) << "the model holds every page";
    EXPECT_FALSE(footer()->enabled());

    service.answerJSON(kPath, page(0, 0));
    pageOnce();
    // An empty page disables the footer again and adds no rows.
    exchange(kPath, 3, [&] { return !footer()->enabled(); });
    EXPECT_EQ(rows(), 5) << "an empty page changes nothing";

    // Row 1 of section 0 is question 1, whose id is 901.
    kit::testing::tap(*screen->tableView()->cellForRowAtIndexPath({0, 1}));
    auto detail = std::dynamic_pointer_cast<DDQbController>(pushed());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->qid(), "901");
}

TEST_F(DDCropQuestionControllerTest, ARowsEstimateIsItsMeasuredHeightKeptInTheQuestion)
{
    auto list = openList(page(0, 3));
    auto& table = *list->tableView();
    // The estimate is the measured height kept in the question's cellHeight, and the table lays
    // out the row at that height.
    const double estimate = list->estimatedHeightForRowAtIndexPath(table, {0, 1});
    EXPECT_GT(estimate, 0);
    EXPECT_EQ(questions()[1]->cellHeight, estimate);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), estimate);
    // Type 1 maps to the identifier Cell; type 2 gives null.
    EXPECT_STREQ(DDCropQuestionController::cellIdentiferWithItemTpye(1), "Cell");
    EXPECT_EQ(DDCropQuestionController::cellIdentiferWithItemTpye(2), nullptr);
}

TEST_F(DDCropQuestionControllerTest, RefreshActionEndsARunningRefreshThreeSecondsLater)
{
    auto list = openList(page(0, 3));
    auto header = pullHeader();
    ASSERT_NE(header, nullptr);
    list->refreshAction(*header); // not refreshing: nothing to end
    // Holding the request keeps the refresh running, so only refreshAction's timer can end it.
    service.hold(kPath);
    header->beginRefreshing();
    list->refreshAction(*header);
    // Still refreshing at 2.9 s and ended by 3.1 s, so the end is scheduled about three seconds
    // after the action.
    kit::testing::advance(2.9);
    EXPECT_TRUE(refreshing());
    kit::testing::advance(0.2);
    EXPECT_FALSE(refreshing());
    service.release(kPath);
}

TEST_F(DDCropQuestionControllerTest, AnUndatedLastQuestionPagesAfterTheLastDatedOne)
{
    openList(page(0, 4, 2));
    service.answerJSON(kPath, page(4, 1));
    pageOnce();
    exchange(kPath, 2, [&] { return rows() == 5; });
    // Questions 2 and 3 carry no time, so the cursor comes from question 1: 1699990000 − 1.
    EXPECT_EQ(service.requests(kPath).at(1).field("precreatetime"), std::to_string(1699990000 - 1));
}

TEST_F(DDCropQuestionControllerTest, AfterAFailureTheFooterComesBackOnceAPageArrives)
{
    openList(page(0, 3));
    service.answerJSON(kPath, R"({"errNo":7,"errmsg":"服务器忙"})");
    pageOnce();
    waitForOverlay("服务器忙");
    EXPECT_EQ(rows(), 3) << "the loaded questions stay";
    // After the failure canLoadMore is false, and a further drag leaves the footer off.
    EXPECT_FALSE(std::static_pointer_cast<DDCropQuestionController>(screen)->canLoadMore());
    dragUp();
    EXPECT_FALSE(footer()->enabled());

    service.answerJSON(kPath, page(10, 2));
    // A successful pull replaces the list with two rows and makes paging possible again.
    pull();
    exchange(kPath, 3, [&] { return rows() == 2; });
    dragUp();
    EXPECT_TRUE(footer()->enabled());
}

TEST_F(DDCropQuestionControllerTest, AFailedFirstPageSaysSoAndEndsThePull)
{
    service.answerJSON(kPath, R"({"errNo":7,"errmsg":"服务器忙"})");
    screen = std::make_shared<DDCropQuestionController>();
    stack->pushViewController(screen, false);
    // The screen loads by itself when pushed; a failed first page shows the error message and
    // stops the header.
    waitForOverlay("服务器忙");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(rows(), 0);
}

TEST_F(DDCropQuestionControllerTest, APageStillOnItsWayDoesNotLandOnARefreshedList)
{
    openList(page(0, 3));
    service.answerJSON(kPath, page(3, 2));
    // The page request is held so that its answer can only arrive after the refresh.
    service.hold(kPath);
    pageOnce();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kPath).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    service.answerJSON(kPath, page(20, 4)); // ends the hold for the refresh
    pull();
    exchange(kPath, 3, [&] { return rows() == 4; });
    // The held page arrives last, and the list must keep the four refreshed rows.
    service.release(kPath);
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered(kPath) == 3; }, tillora::test::kExchangeGuardSeconds));
    settle();
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(questions().front()->content, "作物问题20");
}

TEST_F(DDCropQuestionControllerTest, APageAskedWhileARefreshIsOutWaitsForTheRefreshedList)
{
    openList(page(0, 3));
    dragUp();
    ASSERT_TRUE(footer()->enabled());
    service.answerJSON(kPath, page(20, 4));
    service.hold(kPath);
    // The refresh request is held, so the footer's request goes out while the refresh is still
    // outstanding.
    pull();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kPath).size() == 2; }, tillora::test::kExchangeGuardSeconds));

    // The footer asks for the page after the rows the refresh is about to replace.
    scrollToEnd();
    service.release(kPath);
    exchange(kPath, 2, [&] { return rows() == 4 && !refreshing(); });
    service.release(kPath); // that page, had it gone

    service.answerJSON(kPath, page(30, 1));
    pageOnce();
    // Waits until every request sent has an answer, so the list of cursors is complete.
    exchange(kPath, 3, [&] { return rows() > 4 && service.answered(kPath) == service.requests(kPath).size(); });
    std::vector<std::optional<std::string>> cursors;
    for (const auto& request : service.requests(kPath))
        cursors.push_back(request.field("precreatetime"));
    // The first load and the refresh carry no cursor. The third request pages after question 23,
    // the last of the refreshed page, and no request uses a cursor from the replaced rows.
    EXPECT_EQ(cursors,
        (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::to_string(1699990000 - 23)}));
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(questions().back()->content, "作物问题30");
}

TEST_F(DDCropQuestionControllerTest, APullThatReplacesTheFootersFirstPageTurnsUntilItsOwnAnswer)
{
    // An empty first page leaves no question to take a cursor from.
    openList(page(0, 0));
    dragUp();
    ASSERT_TRUE(footer()->enabled());
    service.answerJSON(kPath, page(0, 2));
    service.hold(kPath);
    // No question to page after: the footer asks for a first page, with the header idle.
    scrollToEnd();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kPath).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    ASSERT_FALSE(refreshing());

    pull();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kPath).size() == 3; }, tillora::test::kExchangeGuardSeconds));
    kit::testing::runUntilIdle();
    EXPECT_TRUE(refreshing()) << "the user's pull turns while its request is out";

    // The two releases answer both held requests; the list ends with the two rows of the pull and
    // the header stops.
    service.release(kPath);
    service.release(kPath);
    exchange(kPath, 3, [&] { return rows() == 2 && !refreshing(); });
    EXPECT_FALSE(refreshing());
}

} // namespace cropquestions
