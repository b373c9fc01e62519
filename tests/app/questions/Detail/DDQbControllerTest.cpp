/*
 * Tests the question-detail screen by pushing it onto the fixture's navigation stack and feeding
 * it canned JSON from the fixture's `service`, keyed by request path. The JSON builders above the
 * fixture set what each request returns. `open()` then pushes a screen and waits for its first
 * load. Tests use `hold`/`release` on a path to decide when answers arrive relative to taps, pulls
 * and the screen's removal. They then check rows, footer state, overlays, presented screens and
 * the fields of sent requests. The signed-in user lives in the `DDUserManager` singleton, so it
 * carries over between the cases of one test until it is changed again.
 */
#include "app/questions/Detail/DDQbController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/people/Feedback/DDReportController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/Share/TLShareView.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Detail/DDQBHeaderView.h"
#include "app/questions/Model/TLQBModel.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/Alerts.h"
#include "tests/support/FakeService.h"
#include "tests/support/PagedListFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TabsStackFixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace questiondetail {

using tillora::test::alertButton;
using tillora::test::FakeAnswer;
using tillora::test::kExchangeGuardSeconds;
using tillora::test::tapAlert;

// Role ids: `detailJSON` puts kAsker as the question's asker, and `repliesJSON` makes kReplier the
// replier of every answer. kOnlooker is neither, so signing in as it sees the screen as an
// outsider.
constexpr const char* kAsker = "31";
constexpr const char* kReplier = "45";
constexpr const char* kOnlooker = "60";

// Answers from index `first` on, newest first: answer i was given at 1699990000 - i.
kit::Value repliesJSON(int first, int count, kit::Value fields = kit::Value::object())
{
    // Traced for repliesJSON(10, 3): ids "910".."912", contents 答案10..答案12, replytimes
    // 1699989990..1699989988. `fields` is merged into each reply after the defaults, so an
    // override such as a different qid or replier replaces them on every answer.
    kit::Value replies = kit::Value::array();
    for (int i = first; i < first + count; ++i) {
        kit::Value reply = {{"id", std::to_string(900 + i)}, {"qid", "77"}, {"content", "答案" + std::to_string(i)},
            {"replytime", std::to_string(1699990000 - i)}, {"zancount", "7"}, {"disapproval", "2"}, {"talkcount", 1},
            {"replier", {{"id", kReplier}, {"name", "专家" + std::to_string(i)}}}};
        reply.update(fields);
        replies.push_back(reply);
    }
    return replies;
}

// Builds a full detail answer with the question and its first replies. `replycount` is a string,
// as the service sends it, and it is what the screen pages against. `question` is merged over the
// defaults, so {"isfb", false} or picture lists change only those keys.
std::string detailJSON(const std::string& replycount, kit::Value replies, kit::Value question = kit::Value::object())
{
    kit::Value q = {{"id", "77"}, {"content", "玉米叶子发黄是怎么回事"}, {"extra", "下面的叶子先黄"},
        {"replycount", replycount}, {"createtime", "1699990000"}, {"isfb", true}, {"asker", {{"id", kAsker}}}};
    q.update(question);
    return kit::Value{{"errNo", 0}, {"question", q}, {"replies", replies}}.dump();
}

// A next-page answer has only `replies` and no question, so any question state the screen shows
// after a page must come from what it already loaded.
std::string pageJSON(kit::Value replies)
{
    return kit::Value{{"errNo", 0}, {"replies", replies}}.dump();
}

// A refusal with a nonzero errNo; tests expect its errmsg in the status overlay and no change to
// the screen's data.
const char* const kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

// Fixture that keeps one screen under test in `screen` and adds helpers to open it, wait on
// exchanges, read rows and tap the bottom bar, on top of the tab and stack fixture's `service`,
// `stack` and `tabs`.
class QuestionDetailTest : public TabsStackFixture {
protected:
    void SetUp() override
    {
        TabsStackFixture::SetUp();
        // Default first page of three answers with replycount "3", so `open()` without an override
        // shows a question whose answers all fit on one page.
        service.answerJSON("/question/detail2", detailJSON("3", repliesJSON(0, 3)));
    }

    // Pushes the screen and waits for its first page.
    void open(kit::Value qid = "77")
    {
        // The qid is a kit::Value, so tests pass both "77" and 77. The request field is checked as
        // "77" either way.
        screen = DDQbController::initWithQid(std::move(qid));
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
        // Waits for the request first, then for the loading state to clear. The ASSERT stops the
        // test if the answer is never taken in within kExchangeGuardSeconds.
        waitForRequests("/question/detail2", 1);
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !screen->showLoading(); }, kExchangeGuardSeconds));
        kit::testing::runUntilIdle();
    }

    // Waits until a request to the path has been sent and its answer taken in, which the screen
    // shows as `taken`.
    void exchange(const std::string& path, std::size_t count, const std::function<bool()>& taken)
    {
        // `count` is the total number of requests to `path` so far, not the number of new ones, so
        // callers pass the earlier total plus one.
        waitForRequests(path, count);
        EXPECT_TRUE(kit::RunLoop::main().runUntil(taken, kExchangeGuardSeconds)) << path;
        kit::testing::runUntilIdle();
    }

    // Only section 0 holds answers.
    int rows() const { return screen->tableView()->numberOfRowsInSection(0); }

    static void signIn(const char* uid)
    {
        // Signs in with a DDUser built from just an id. The user stays signed in for later cases
        // until another call replaces it or passes nullptr.
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", uid}}));
    }

    std::shared_ptr<DDQBcell> row(int index)
    {
        // Null when the cell at that row is not a DDQBcell.
        return std::dynamic_pointer_cast<DDQBcell>(screen->tableView()->cellForRowAtIndexPath({0, index}));
    }

    std::shared_ptr<DDLoadMoreView> footer() const { return tillora::test::loadMoreFooter(*screen->tableView()); }

    // Scrolls to the end of the list, where the footer asks for the next page.
    void scrollToEnd()
    {
        auto& table = *screen->tableView();
        // Goes 100 points past the last row. For example, a content height of 2000 and a bounds
        // height of 800 give offset 1300, which is past the 1200 that shows the end, and this is
        // what makes the footer ask for a page.
        table.setContentOffset({0, table.contentSize().height - table.bounds().height() + 100});
        kit::testing::runUntilIdle();
    }

    void tapBar(const std::string& title)
    {
        // Bar titles carry a leading space, so callers pass " 收藏" and not "收藏".
        auto button = kit::testing::findViewByText(*screen->bottomBar(), title);
        ASSERT_NE(button, nullptr) << title;
        kit::testing::tap(*button);
    }

    // Tests that check the screen can be freed reset this pointer, so it does not keep the screen
    // alive.
    std::shared_ptr<DDQbController> screen;
};

// Loading -------------------------------------------------------------------------------------

TEST_F(QuestionDetailTest, FirstLoadShowsOnlyTheLoadingStateThenTheQuestionAndItsAnswers)
{
    service.answerJSON("/question/detail2", detailJSON("3", repliesJSON(0, 3)));
    // Holding the first answer keeps the loading state on screen long enough to be checked before
    // any data arrives.
    service.hold("/question/detail2");
    screen = DDQbController::initWithQid(77);
    stack->pushViewController(screen, false);
    kit::testing::runUntilIdle();
    EXPECT_EQ(screen->title(), "问答详情");
    EXPECT_TRUE(screen->showLoading());
    EXPECT_TRUE(screen->bottomBar()->isHidden());

    waitForRequests("/question/detail2", 1);
    service.release("/question/detail2");
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !screen->showLoading(); }, kExchangeGuardSeconds));
    kit::testing::runUntilIdle();
    auto sent = service.requests("/question/detail2").at(0);
    EXPECT_EQ(sent.field("qid"), "77");
    // The first request asks for 10 answers, the same page size the next-page requests use.
    EXPECT_EQ(sent.field("rn"), "10");
    EXPECT_FALSE(screen->bottomBar()->isHidden());
    EXPECT_TRUE(screen->bottomBar()->isUserInteractionEnabled());
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->headerView().get());
    EXPECT_EQ(screen->headerView()->titleLabel()->text(), "玉米叶子发黄是怎么回事");
    EXPECT_GT(screen->headerView()->frame().height(), 100);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(row(2)->contentLabel()->text(), "答案2");
    EXPECT_EQ(row(0)->delegate().get(), static_cast<DDQBCellDelegate*>(screen.get()));
    // Row height is measured once and stored on the reply model, so later reloads reuse it.
    EXPECT_GT(screen->model()->replies[0]->cellHeight, 100) << "measured on the template row and kept";
}

TEST_F(QuestionDetailTest, FailedFirstLoadKeepsTheBarButLetsNothingThroughUntilAPullSucceeds)
{
    service.answerJSON("/question/detail2", kRefusal);
    // open() still returns, because a refusal also clears the loading state.
    open();
    waitForOverlay("服务器忙");
    EXPECT_FALSE(screen->showLoading());
    EXPECT_FALSE(screen->bottomBar()->isHidden());
    // The bar is shown but ignores touches until a load succeeds.
    EXPECT_FALSE(screen->bottomBar()->isUserInteractionEnabled());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);

    service.answerJSON("/question/detail2", detailJSON("3", repliesJSON(0, 3)));
    // A pull sends the second detail request; only its success unlocks the bar.
    UIScrollView::dd_beginPullToRefresh(*screen->tableView());
    exchange("/question/detail2", 2, [&] { return rows() == 3; });
    EXPECT_TRUE(screen->bottomBar()->isUserInteractionEnabled());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(QuestionDetailTest, FailedRefreshKeepsTheAnswersAndLocksTheBar)
{
    open();
    service.answerJSON("/question/detail2", kRefusal);
    UIScrollView::dd_beginPullToRefresh(*screen->tableView());
    waitForOverlay("服务器忙");
    kit::testing::runUntilIdle();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(screen->showLoading()) << "a pull never shows the loading state";
    // With the bar locked, none of the three buttons may act: no favourite request is sent and no
    // share sheet opens.
    for (const char* item : {" 收藏", " 分享", " 我来回答"})
        tapBar(item);
    EXPECT_TRUE(service.requests("/question/submit/addfavo").empty());
    EXPECT_EQ(shownShareSheet(), nullptr);
}

// Each case gives the replycount and the size of every page the service returns. `pagingAfter` is
// whether the footer should still be enabled after that page.
TEST_F(QuestionDetailTest, LoadMoreFollowsTheAnswerCountAndPagesByTheLastReplyTime)
{
    struct Step {
        int answers; // the page's size; the first is the first page
        bool pagingAfter;
    };
    struct Case {
        const char* replycount;
        std::vector<Step> steps;
    };
    // With "3", everything arrives on the first page and paging stays off. With "25", it takes 10,
    // 10 and then 5, and the footer turns off once all 25 are loaded.
    const Case cases[] = {
        {"3", {{3, false}}},
        {"25", {{10, true}, {10, true}, {5, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replycount);
        service.answerJSON("/question/detail2", detailJSON(c.replycount, repliesJSON(0, c.steps[0].answers)));
        open();
        int loaded = c.steps[0].answers;
        EXPECT_EQ(footer()->enabled(), c.steps[0].pagingAfter);
        for (std::size_t page = 1; page < c.steps.size(); ++page) {
            SCOPED_TRACE(page);
            // The count before this page, so exchange waits for exactly one more request across
            // cases and pages.
            const std::size_t asked = service.requests("/question/replies").size();
            service.answerJSON("/question/replies", pageJSON(repliesJSON(loaded, c.steps[page].answers)));
            scrollToEnd();
            exchange("/question/replies", asked + 1,
                [&] { return rows() == static_cast<int>(loaded + c.steps[page].answers); });
            auto sent = service.requests("/question/replies").back();
            EXPECT_EQ(sent.field("qid"), "77");
            EXPECT_EQ(sent.field("rn"), "10");
            // The cursor is the replytime of the last loaded answer. After the first 10 answers it
            // is answer 9's time, 1699990000 - 9 = 1699989991.
            EXPECT_EQ(sent.field("prereplytime"), std::to_string(1699990000 - (loaded - 1)));
            loaded += c.steps[page].answers;
            ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), loaded);
            EXPECT_EQ(screen->model()->replies.back()->content, "答案" + std::to_string(loaded - 1));
            EXPECT_EQ(footer()->enabled(), c.steps[page].pagingAfter);
        }
        // With all answers loaded, one more scroll must send nothing, so the total stays at pages
        // minus one: 0 for "3" and 2 for "25".
        scrollToEnd();
        kit::testing::runUntilIdle();
        EXPECT_EQ(service.requests("/question/replies").size(), c.steps.size() - 1)
            << "nothing asked once all are there";
        // Popping drops the screen, so the next case's `open()` starts a fresh one against that
        // case's detail answer.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionDetailTest, FailedNextPageShowsTheErrorAndAsksAgainOnTheNextScroll)
{
    service.answerJSON("/question/detail2", detailJSON("25", repliesJSON(0, 10)));
    open();
    service.answerJSON("/question/replies", kRefusal);
    scrollToEnd();
    waitForOverlay("服务器忙");
    kit::testing::runUntilIdle();
    // After a failed page the footer is idle but still enabled, so another scroll can retry.
    EXPECT_FALSE(footer()->loading());
    EXPECT_TRUE(footer()->enabled());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10) << "nothing lost";

    service.answerJSON("/question/replies", pageJSON(repliesJSON(10, 10)));
    // Back to the top first, so the next scrollToEnd is a new move to the end that can ask again.
    screen->tableView()->setContentOffset({0, 0});
    scrollToEnd();
    exchange("/question/replies", 2, [&] { return rows() == 20; });
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 20);
}

TEST_F(QuestionDetailTest, APageOfAnswersLateForAPullDoesNotLandOnThePulledAnswers)
{
    service.answerJSON("/question/detail2", detailJSON("25", repliesJSON(0, 10)));
    // The first 10 of 25 answers are loaded, so a scroll asks for the next page, which the test
    // then holds.
    open();
    // The next page is held on its way...
    service.answerJSON("/question/replies", pageJSON(repliesJSON(10, 10)));
    service.hold("/question/replies");
    scrollToEnd();
    waitForRequests("/question/replies", 1);
    // ...while a pull is answered.
    service.answerJSON("/question/detail2", detailJSON("25", repliesJSON(100, 3)));
    UIScrollView::dd_beginPullToRefresh(*screen->tableView());
    exchange("/question/detail2", 2, [&] { return rows() == 3; });
    service.release("/question/replies");
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered("/question/replies") == 1; }, kExchangeGuardSeconds));
    // Moves the clock on one second so a late page, if it were taken in, would already have been
    // added to the rows.
    kit::testing::advance(1);
    EXPECT_EQ(rows(), 3) << "the late page is dropped";
    // 答案102 is the last of the three pulled answers, so nothing from the held page was appended.
    EXPECT_EQ(screen->model()->replies.back()->content, "答案102");
}

TEST_F(QuestionDetailTest, AnswerCountWithoutAnswersNeverAsksWithoutACursor)
{
    // A count of 4 with no answers leaves no last replytime to page from, so the footer must stay
    // off and a scroll must ask nothing.
    service.answerJSON("/question/detail2", detailJSON("4", kit::Value::array()));
    open();
    EXPECT_FALSE(footer()->enabled());
    scrollToEnd();
    kit::testing::runUntilIdle();
    EXPECT_TRUE(service.requests("/question/replies").empty());
}

TEST_F(QuestionDetailTest, AnswerArrivingAfterTheScreenHasGoneTouchesNothing)
{
    service.answerJSON("/question/detail2", kRefusal);
    service.hold("/question/detail2");
    auto detail = DDQbController::initWithQid("77");
    std::weak_ptr<DDQbController> gone = detail;
    stack->pushViewController(detail, false);
    kit::testing::runUntilIdle();
    waitForRequests("/question/detail2", 1);
    // The test drops its own pointer before popping, so only the stack and anything in flight
    // could still hold the screen.
    detail.reset();
    stack->popViewController(false);
    kit::testing::runUntilIdle();
    EXPECT_TRUE(gone.expired()) << "nothing in flight keeps the screen";
    // The screen's answer goes out now; a request sent once it has is answered after it, so once
    // that answer is in, the screen's would have been.
    service.release("/question/detail2");
    // `answered` reaching 1 means the held refusal has gone out to the client; the screen's
    // callback may still be pending.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered("/question/detail2") == 1; }, kExchangeGuardSeconds));
    service.answerJSON("/later", R"({"errNo":0})");
    bool later = false;
    // A fresh request sent only now: the comment above relies on the service answering in order,
    // so when this callback runs, the refusal for the gone screen has been handled.
    auto token = DDNetManager::requestWithPath(
        "/later", kit::Value::object(), [&](const kit::Value&) { later = true; }, nullptr);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return later; }, kExchangeGuardSeconds));
    kit::testing::runUntilIdle();
    // No overlay means the refusal for the freed screen showed nothing.
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
}

// Conversations ------------------------------------------------------------------------------

// The answerer and the asker get the answer's qid and the replier's uid; an onlooker the question's
// id and the replier's id as the service wrote it.
TEST_F(QuestionDetailTest, RowTapOpensTheConversationInTheUsersRole)
{
    // Every answer gets qid "76" and replier id "0045", unlike the question's "77" and kReplier.
    // Each expected qid and ruid below can then only come from one source.
    service.answerJSON("/question/detail2",
        detailJSON("3", repliesJSON(0, 3, {{"qid", "76"}, {"replier", {{"id", "0045"}, {"name", "专家"}}}})));
    struct Case {
        const char* name;
        // A null user means the case signs out.
        const char* user; // none: signed out
        bool onCountButton;
        const char* screen;
        const char* qid;
        const char* ruid;
    };
    const Case cases[] = {
        {"answerer", kReplier, false, "DDChatResponderController", "76", "45"},
        {"asker", kAsker, true, "DDChatAskerController", "76", "45"},
        {"onlooker", kOnlooker, false, "DDChatTollyController", "77", "0045"},
        {"signed out", nullptr, true, "DDChatTollyController", "77", "0045"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Roles come from the signed-in id: kReplier matches the answers' replier and kAsker the
        // question's asker.
        if (c.user)
            signIn(c.user);
        else
            DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        open();
        auto cell = row(1);
        // Some cases tap the answer's reask button and others its content label, so both routes
        // are checked to open the same conversation.
        kit::testing::tap(c.onCountButton ? static_cast<kit::View&>(*cell->reaskBtn()) : *cell->contentLabel());
        settle();
        auto chat = std::dynamic_pointer_cast<DDChatController>(stack->viewControllers().back());
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->className(), c.screen);
        EXPECT_EQ(chat->qid(), c.qid);
        EXPECT_EQ(chat->ruid(), c.ruid);
        // The row is deselected after the tap, so returning to the list shows no highlight.
        EXPECT_FALSE(cell->isSelected()) << "deselected";
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionDetailTest, AnswerOnAQuestionWithoutTheFormOpensTheAnswerersConversation)
{
    // With isfb false, the answer button opens no form and goes straight to a conversation
    // instead.
    service.answerJSON("/question/detail2", detailJSON("3", repliesJSON(0, 3), {{"isfb", false}}));
    signIn(kOnlooker);
    open();
    tapBar(" 我来回答");
    settle();
    EXPECT_EQ(presented(), nullptr);
    auto chat = std::dynamic_pointer_cast<DDChatResponderController>(stack->viewControllers().back());
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->qid(), "77");
    // The ruid is the signed-in user, who becomes the answerer.
    EXPECT_EQ(chat->ruid(), kOnlooker);
}

// Agree and disagree ----------------------------------------------------------------------------

// The two votes: the button, the request, the confirmation and the button's title after it.
struct VoteCase {
    const char* name;
    bool agree;
    const char* path;
    const char* question;
    const char* after;
};
// Expected titles follow from repliesJSON's defaults: zancount "7" becomes 8 and disapproval "2"
// becomes 3 after a vote.
const VoteCase kVotes[] = {
    {"agree", true, "/question/submit/zan", "确认同意吗?", "  同意  (8)"},
    {"disagree", false, "/question/submit/disagree", "确认不同意吗?", "  不同意  (3)"},
};

TEST_F(QuestionDetailTest, AgreeAndDisagreeGoThroughTheGateAndAConfirmation)
{
    signIn(kOnlooker);
    open();
    for (const VoteCase& c : kVotes) {
        SCOPED_TRACE(c.name);
        // Agree goes to row 0 and disagree to row 1, so the two votes never share an answer, and
        // replyid is 900 plus the row.
        const int index = c.agree ? 0 : 1;
        service.answerJSON(c.path, R"({"errNo":0})");
        auto cell = row(index);
        auto button = c.agree ? cell->digBtn() : cell->undigBtn();
        kit::testing::tap(*button);
        // Gives the confirmation alert time to appear before looking for it.
        kit::testing::advance(1);
        ASSERT_NE(alertButton(c.question), nullptr);
        tapAlert("取消");
        // Cancelling the confirmation must send nothing.
        EXPECT_TRUE(service.requests(c.path).empty());

        kit::testing::tap(*button);
        tapAlert("确认");
        exchange(c.path, 1, [&] { return button->titleForState(kit::ControlState::Normal) == c.after; });
        EXPECT_EQ(service.requests(c.path).at(0).field("replyid"), std::to_string(900 + index));
        EXPECT_EQ(button->titleForState(kit::ControlState::Normal), c.after);
        EXPECT_TRUE(button->isSelected());
        // After either vote both buttons stop taking touches, so an answer takes one vote at most.
        EXPECT_FALSE(cell->digBtn()->isUserInteractionEnabled());
        EXPECT_FALSE(cell->undigBtn()->isUserInteractionEnabled());
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible()) << "success shows nothing";
    }
}

TEST_F(QuestionDetailTest, RefusedAgreeLeavesTheAnswerAsItWas)
{
    signIn(kOnlooker);
    open();
    service.answerJSON("/question/submit/zan", kRefusal);
    kit::testing::tap(*row(0)->digBtn());
    tapAlert("确认");
    waitForOverlay("服务器忙");
    // A refused agree leaves haszan 0, the count at "7" and the button live for another try.
    EXPECT_EQ(screen->model()->replies[0]->haszan, 0);
    EXPECT_EQ(screen->model()->replies[0]->zancount, "7");
    EXPECT_TRUE(row(0)->digBtn()->isUserInteractionEnabled());
}

TEST_F(QuestionDetailTest, SecondVoteWhileTheFirstIsOutSendsNothing)
{
    struct Case {
        const char* name;
        bool secondAgrees;
    };
    const Case cases[] = {{"agree again", true}, {"then disagree", false}};
    signIn(kOnlooker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answerJSON("/question/submit/zan", R"({"errNo":0})");
        service.answerJSON("/question/submit/disagree", R"({"errNo":0})");
        // Earlier cases sent requests to the same path, so counts are taken relative to this
        // value.
        const std::size_t zansBefore = service.requests("/question/submit/zan").size();
        service.hold("/question/submit/zan");
        open();
        auto reply = screen->model()->replies[0];
        kit::testing::tap(*row(0)->digBtn());
        tapAlert("确认");
        waitForRequests("/question/submit/zan", zansBefore + 1);
        // The second tap is either agree again or disagree on the same answer while the first vote
        // is held.
        kit::testing::tap(c.secondAgrees ? *row(0)->digBtn() : *row(0)->undigBtn());
        kit::testing::advance(1);
        // A confirmation may or may not appear for the second tap; if it does, it is accepted, so
        // only the screen's gate can stop a second request.
        if (auto confirm = alertButton("确认"))
            kit::testing::tap(*confirm);
        service.release("/question/submit/zan");
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return reply->haszan == 1; }, kExchangeGuardSeconds));
        kit::testing::advance(1);
        EXPECT_EQ(service.requests("/question/submit/zan").size(), zansBefore + 1);
        EXPECT_TRUE(service.requests("/question/submit/disagree").empty());
        // The agree is counted once, and the disagree left no trace.
        EXPECT_EQ(reply->zancount, "8") << "counted once";
        EXPECT_EQ(reply->hasdisapproval, 0);
        EXPECT_EQ(reply->disapproval, "2");
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

// Votes on two answers are two writes: the second answer's confirmation comes and its vote goes
// while the first is still out, and each answer counts its own.
TEST_F(QuestionDetailTest, AVoteOnAnotherAnswerGoesWhileTheFirstIsOut)
{
    signIn(kOnlooker);
    service.answerJSON("/question/submit/zan", R"({"errNo":0})");
    service.hold("/question/submit/zan");
    open();
    auto first = screen->model()->replies[0];
    auto second = screen->model()->replies[1];
    kit::testing::tap(*row(0)->digBtn());
    tapAlert("确认");
    waitForRequests("/question/submit/zan", 1);
    kit::testing::tap(*row(1)->digBtn());
    ASSERT_NO_FATAL_FAILURE(tapAlert("确认"));
    waitForRequests("/question/submit/zan", 2);
    ASSERT_EQ(service.requests("/question/submit/zan").size(), 2u);
    // The second request carries row 1's id, 901, sent while row 0's is still held.
    EXPECT_EQ(service.requests("/question/submit/zan")[1].field("replyid"), "901");
    // Release is called once for each of the two held requests.
    service.release("/question/submit/zan");
    service.release("/question/submit/zan");
    EXPECT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return first->haszan == 1 && second->haszan == 1; }, kExchangeGuardSeconds));
    // Each answer's count goes from 7 to 8 on its own.
    EXPECT_EQ(first->zancount, "8");
    EXPECT_EQ(second->zancount, "8");
}

TEST_F(QuestionDetailTest, SignedOutAgreeAsksToSignInAndOwnAnswersAreIgnored)
{
    open();
    // Signed out: the tap presents sign-in instead of a confirmation.
    kit::testing::tap(*row(0)->digBtn());
    settle();
    auto login = presented();
    ASSERT_NE(login, nullptr);
    EXPECT_NE(dynamic_cast<TLLoginViewController*>(login->topViewController()), nullptr);
    EXPECT_EQ(alertButton("确认"), nullptr);

    // The replier signs in: the held action finds their own answer and does nothing.
    signIn(kReplier);
    // Finishing sign-in runs the held vote, but the answer is the replier's own, so no
    // confirmation follows.
    DDUserManager::sharedInstance().callLoginFinishBLock();
    settle();
    EXPECT_EQ(alertButton("确认"), nullptr);
    // Once signed in as the replier, a direct tap on their own answer also does nothing.
    kit::testing::tap(*row(1)->undigBtn());
    settle();
    EXPECT_EQ(alertButton("确认"), nullptr);
    EXPECT_TRUE(service.requests("/question/submit/zan").empty());
    EXPECT_TRUE(service.requests("/question/submit/disagree").empty());
}

TEST_F(QuestionDetailTest, AVoteHeldAtTheSignInGoesOnceAfterTheScreenIsLeft)
{
    for (const VoteCase& c : kVotes) {
        SCOPED_TRACE(c.name);
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        service.answerJSON(c.path, R"({"errNo":0})");
        open();
        // The reply model is taken before the screen goes, so the held vote's result can still be
        // checked on it.
        const auto reply = screen->model()->replies[0];
        kit::testing::tap(c.agree ? *row(0)->digBtn() : *row(0)->undigBtn());
        settle();
        auto login = presented();
        ASSERT_NE(login, nullptr);
        auto* form = dynamic_cast<TLLoginViewController*>(login->topViewController());
        ASSERT_NE(form, nullptr);

        // The user closes the sign-in and leaves the question; the gate must not keep the screen.
        form->closeAction();
        settle();
        stack->popToRootViewController(false);
        std::weak_ptr<DDQbController> left = screen;
        screen.reset();
        settle();
        // The held vote must not keep the screen alive after it is popped and released.
        ASSERT_TRUE(left.expired());

        signIn(kOnlooker);
        // A later sign-in by an outsider still runs the held vote: the confirmation appears, and
        // accepting it sends exactly one request for reply 900.
        DDUserManager::sharedInstance().callLoginFinishBLock();
        settle();
        ASSERT_NE(alertButton(c.question), nullptr);
        tapAlert("确认");
        waitForRequests(c.path, 1);
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return (c.agree ? reply->haszan : reply->hasdisapproval) == 1; }, kExchangeGuardSeconds));
        kit::testing::advance(1);
        EXPECT_EQ(service.requests(c.path).size(), 1u);
        EXPECT_EQ(service.requests(c.path).at(0).field("replyid"), "900");
    }
}

// The bottom bar -------------------------------------------------------------------------------

TEST_F(QuestionDetailTest, FavouriteTogglesOnceAtATimeAndFollowsTheModelAgain)
{
    service.answerJSON("/question/detail2", detailJSON("25", repliesJSON(0, 10)));
    open();
    auto fav = screen->favBtn();
    EXPECT_FALSE(fav->isSelected());
    service.answerJSON("/question/submit/addfavo", R"({"errNo":0})");
    service.hold("/question/submit/addfavo");
    tapBar(" 收藏");
    // While an add is out, the button is disabled, so the direct tap on the next line sends
    // nothing.
    EXPECT_FALSE(fav->isEnabled());
    kit::testing::tap(*fav);
    service.release("/question/submit/addfavo");
    waitForOverlay("收藏成功!");
    EXPECT_EQ(service.requests("/question/submit/addfavo").size(), 1u) << "the second tap came while the first ran";
    EXPECT_EQ(service.requests("/question/submit/addfavo").at(0).field("articleid"), "77");
    EXPECT_TRUE(fav->isEnabled());
    EXPECT_TRUE(fav->isSelected());

    // A refused removal keeps the button enabled and selected.
    service.answerJSON("/question/submit/delfavo", kRefusal);
    tapBar(" 收藏");
    waitForOverlay("服务器忙");
    EXPECT_EQ(service.requests("/question/submit/delfavo").size(), 1u);
    EXPECT_TRUE(fav->isEnabled());
    EXPECT_TRUE(fav->isSelected()) << "unchanged by a failure";

    // A next page redraws the button from the question as last loaded.
    service.answerJSON("/question/replies", pageJSON(repliesJSON(10, 10)));
    scrollToEnd();
    exchange("/question/replies", 1, [&] { return !fav->isSelected(); });
    EXPECT_FALSE(fav->isSelected());

    // Add and remove each work again after the redraw, each with its own success text.
    service.answerJSON("/question/submit/addfavo", R"({"errNo":0})");
    tapBar(" 收藏");
    waitForOverlay("收藏成功!");
    service.answerJSON("/question/submit/delfavo", R"({"errNo":0})");
    tapBar(" 收藏");
    waitForOverlay("取消收藏成功!");
    EXPECT_FALSE(fav->isSelected());
}

TEST_F(QuestionDetailTest, ShareUsesTheFirstThumbnailOrTheAppIcon)
{
    struct Case {
        const char* name;
        kit::Value question;
        bool thumbnail;
    };
    // With pictures, the sheet uses the first thumbnail; without them, it uses the app icon image.
    const Case cases[] = {
        {"with pictures",
            {{"picThumbs", {"http://pics.example/t1.jpg", "http://pics.example/t2.jpg"}},
                {"picUrls", {"http://pics.example/1.jpg", "http://pics.example/2.jpg"}}},
            true},
        {"without pictures", kit::Value::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answerJSON("/question/detail2", detailJSON("3", repliesJSON(0, 3), c.question));
        open();
        tapBar(" 分享");
        settle();
        auto sheet = shownShareSheet();
        ASSERT_NE(sheet, nullptr);
        // The share content is the question's extra text and the title is its content.
        EXPECT_EQ(sheet->content(), "下面的叶子先黄");
        EXPECT_EQ(sheet->title(), "玉米叶子发黄是怎么回事");
        EXPECT_EQ(sheet->url(), "http://web.example/q?id=77");
        if (c.thumbnail)
            EXPECT_EQ(sheet->image(), TLShareView::ShareImage(std::string("http://pics.example/t1.jpg")));
        else
            EXPECT_EQ(sheet->image(), TLShareView::ShareImage(DDImages::imageNamed("appIcon")));
        // Tapping the sheet's background closes it before the next case.
        kit::testing::tap(*sheet->bgView());
        settle();
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionDetailTest, ReportPushesTheFormWithAnIdEvenBeforeTheFirstLoad)
{
    FakeAnswer never;
    // The first load never answers, so the report path is checked with no question loaded.
    never.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/detail2", never);
    screen = DDQbController::initWithQid(77);
    stack->pushViewController(screen, false);
    kit::testing::runUntilIdle();
    // The more button is the last right bar item, and its menu offers 举报.
    auto more = screen->navigationItem().rightBarButtonItems().back()->customView();
    ASSERT_NE(more, nullptr);
    kit::testing::tap(*more);
    tapAlert("举报");
    settle();
    auto report = dynamic_cast<DDReportController*>(stack->topViewController());
    ASSERT_NE(report, nullptr);
    // The report form gets the qid the screen was created with, as the number 77.
    EXPECT_EQ(report->qid(), 77);
}

// Answering ------------------------------------------------------------------------------------

TEST_F(QuestionDetailTest, AnswerOpensTheFormOnlyForOthersOnAnOpenQuestion)
{
    open();
    // Signed out: answering first presents sign-in.
    tapBar(" 我来回答");
    settle();
    auto login = presented();
    ASSERT_NE(login, nullptr) << "signed out: the sign-in screen first";
    EXPECT_NE(dynamic_cast<TLLoginViewController*>(login->topViewController()), nullptr);
    // The asker signs in: their own question, nothing happens.
    signIn(kAsker);
    // The asker signs in and the held action finds their own question, so no form is presented.
    DDUserManager::sharedInstance().callLoginFinishBLock();
    settle();
    EXPECT_EQ(presented(), nullptr);

    signIn(kOnlooker);
    tapBar(" 我来回答");
    settle();
    auto shown = presented();
    ASSERT_NE(shown, nullptr);
    auto form = dynamic_cast<DDFirstReplyController*>(shown->topViewController());
    ASSERT_NE(form, nullptr);
    // The form reports back to the screen through its delegate.
    EXPECT_EQ(form->delegate().get(), static_cast<DDFirstReplyControllerDelegate*>(screen.get()));
}

TEST_F(QuestionDetailTest, FirstAnswerClosesTheFormAndReloadsOrKeepsTheTextWhenRefused)
{
    signIn(kOnlooker);
    open();
    tapBar(" 我来回答");
    settle();
    // The typed text has spaces on both sides.
    kit::testing::typeText("  多浇水  ");

    service.answerJSON("/question/submit/sendchatmsg", kRefusal);
    kit::testing::tap(*findOnScreen("提交"));
    waitForOverlay("服务器忙");
    auto sent = service.requests("/question/submit/sendchatmsg").at(0);
    EXPECT_EQ(sent.field("qid"), "77");
    EXPECT_EQ(sent.field("ruid"), kOnlooker);
    // The sent content is trimmed, while the form keeps the text exactly as typed after a refusal.
    EXPECT_EQ(sent.field("content"), "多浇水");
    settle();
    auto shown = presented();
    ASSERT_NE(shown, nullptr) << "the form stays open";
    auto form = dynamic_cast<DDFirstReplyController*>(shown->topViewController());
    EXPECT_EQ(form->textView()->text(), "  多浇水  ");

    service.answerJSON("/question/submit/sendchatmsg", R"({"errNo":0})");
    auto before = screen->model();
    kit::testing::tap(*findOnScreen("提交"));
    waitForOverlay("回复成功");
    // Success closes the form and reloads the detail, which is the second detail request, so the
    // screen's model is replaced without showing the loading state.
    exchange("/question/detail2", 2, [&] { return screen->model() != before; });
    settle();
    EXPECT_EQ(presented(), nullptr);
    EXPECT_FALSE(screen->showLoading());
}

TEST_F(QuestionDetailTest, FirstAnswerTappedTwiceGoesOnce)
{
    signIn(kOnlooker);
    open();
    tapBar(" 我来回答");
    settle();
    kit::testing::typeText("多浇水");
    service.answerJSON("/question/submit/sendchatmsg", R"({"errNo":0})");
    service.hold("/question/submit/sendchatmsg");
    kit::testing::tap(*findOnScreen("提交"));
    waitForRequests("/question/submit/sendchatmsg", 1);
    // A second submit while the first is held sends nothing; only one request goes and the form
    // closes once.
    kit::testing::tap(*findOnScreen("提交"));
    kit::testing::advance(1);
    service.release("/question/submit/sendchatmsg");
    waitForOverlay("回复成功");
    settle();
    EXPECT_EQ(service.requests("/question/submit/sendchatmsg").size(), 1u);
    EXPECT_EQ(presented(), nullptr);
}

// What the user started and then left ---------------------------------------------------------

TEST_F(QuestionDetailTest, WriteUnderWayWhenTheScreenIsLeftRunsToItsEnd)
{
    struct Case {
        const char* name;
        const char* path;
        std::function<void()> start;
        std::function<bool(const TLQBModel&)> done;
    };
    // Makes a `done` check for writes whose only visible result is the overlay text.
    auto overlayShows = [](const char* text) {
        return [text](const TLQBModel&) {
            auto& overlay = kit::StatusOverlay::shared();
            return overlay.isVisible() && overlay.text() == text;
        };
    };
    const Case cases[] = {
        {"agree", "/question/submit/zan",
            [&] {
                kit::testing::tap(*row(0)->digBtn());
                tapAlert("确认");
            },
            [](const TLQBModel& m) { return m.replies[0]->haszan == 1 && m.replies[0]->zancount == "8"; }},
        {"disagree", "/question/submit/disagree",
            [&] {
                kit::testing::tap(*row(1)->undigBtn());
                tapAlert("确认");
            },
            [](const TLQBModel& m) { return m.replies[1]->hasdisapproval == 1 && m.replies[1]->disapproval == "3"; }},
        {"favourite", "/question/submit/addfavo", [&] { tapBar(" 收藏"); }, overlayShows("收藏成功!")},
        {"first answer", "/question/submit/sendchatmsg",
            [&] {
                tapBar(" 我来回答");
                settle();
                kit::testing::typeText("多浇水");
                kit::testing::tap(*findOnScreen("提交"));
            },
            overlayShows("回复成功")},
    };
    signIn(kOnlooker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.answerJSON(c.path, R"({"errNo":0})");
        service.hold(c.path);
        open();
        // The model is kept from the screen so `done` can be checked on it after the screen is
        // freed.
        const auto model = screen->model();
        c.start();
        waitForRequests(c.path, 1);
        // The form closed, then back.
        tabs->dismissViewController(false);
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
        std::weak_ptr<DDQbController> gone = screen;
        screen.reset();
        // A write that is still out must not keep the screen alive.
        EXPECT_TRUE(gone.expired()) << "nothing under way keeps the screen";

        service.release(c.path);
        // Each write still finishes after the screen is gone: the vote counts change on the kept
        // model, or the success text shows.
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return c.done(*model); }, kExchangeGuardSeconds));
        // Six seconds on, only one request was sent and no overlay is still showing.
        kit::testing::advance(6);
        EXPECT_EQ(service.requests(c.path).size(), 1u);
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible()) << "no spinner left";
    }
}

} // namespace questiondetail
