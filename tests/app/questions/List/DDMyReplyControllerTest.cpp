/*
 * Checks the answer-list screens against the fake service. answersJSON builds pages of answers in
 * which kAsker asked and kReplier answered, and each AnswerList entry gives a screen's factory,
 * path, title and the uid it sends. AnswerListTest adds opening a list, looking up a row and a
 * held-back paging step. Unlike the question lists, these screens show the loading state while
 * paging and keep paging only after a full page of 20. Tapping a row opens a conversation whose
 * role depends on who is signed in. Request counts build up across loop iterations, so cases
 * measure from a saved count and pop back to the root.
 */
#include "app/questions/List/DDMyReplyController.h"

#include "app/Library/Widget/DDButton.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Detail/DDQBcell.h"
#include "app/questions/Model/TLReplyModel.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/questions/List/ListFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace answerlists {

// The asker of every question, the replier of every answer, and someone who is neither.
constexpr std::int64_t kAsker = 31;
constexpr std::int64_t kReplier = 45;
constexpr std::int64_t kOnlooker = 60;

// Answers from index `first` on, each to its own question asked by kAsker and answered by kReplier.
std::string answersJSON(int first, int count)
{
    kit::Value list = kit::Value::array();
    // Each entry has id 900 + i and qid 700 + i, and its nested question repeats that qid, so
    // answersJSON(20, 19) yields answers 920 to 938 for questions 720 to 738.
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(900 + i)}, {"qid", std::to_string(700 + i)},
            {"content", "答案" + std::to_string(i)}, {"replytime", "1699990000"}, {"zancount", "7"},
            {"disapproval", "2"}, {"talkcount", 1}, {"replier", {{"id", kReplier}, {"name", "专家"}}},
            {"question", {{"id", std::to_string(700 + i)}, {"asker", {{"id", kAsker}}}}}});
    return kit::Value{{"errNo", 0}, {"list", list}}.dump();
}

// A failure body whose errmsg the tests expect in the overlay.
const char* const kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

struct AnswerList {
    const char* name;
    std::function<std::shared_ptr<DDMyReplyController>()> make;
    const char* path;
    const char* title;
    std::optional<std::string> uid; // the "uid" sent, none when absent
};

// Own answers send no uid field at all.
const AnswerList kOwn{
    "own", [] { return std::make_shared<DDMyReplyController>(); }, "/question/userreply", "我的回答", std::nullopt};
// The other user's answers and hot answers both send uid "2001", built here from a string and from
// a number respectively.
const AnswerList kUsers{"user's", [] { return DDUserReplyListController::initWithUid("2001"); },
    "/question/expertreply", "他的回答", "2001"};
const AnswerList kHot{
    "hot", [] { return DDUserHotQuestionController::initWithUid(2001); }, "/question/userhotreply", "热门回答", "2001"};

class AnswerListTest : public ListFixture {
protected:
    // The first page is queued before the push because the screen asks as soon as it appears.
    std::shared_ptr<DDMyReplyController> openList(const AnswerList& list, std::string firstPage)
    {
        service.answerJSON(list.path, std::move(firstPage));
        auto made = list.make();
        open(made, list.path);
        return made;
    }

    const std::vector<std::shared_ptr<TLReplyModel>>& answers() const
    {
        // The cast is static, so the current screen must be an answer list.
        return std::static_pointer_cast<DDMyReplyController>(screen)->replyList();
    }

    // A row on screen.
    std::shared_ptr<DDQBcell> row(int index) const
    {
        return std::dynamic_pointer_cast<DDQBcell>(screen->tableView()->cellForRowAtIndexPath({0, index}));
    }

    // Scrolls to the end with the next page held back until the loading state has been seen.
    void pageOn(const AnswerList& list, std::string page, std::size_t requestsBefore, int rowsAfter)
    {
        service.answerJSON(list.path, std::move(page));
        service.hold(list.path);
        scrollToEnd();
        // Holding the answer is what makes the paging loading state observable before release.
        EXPECT_TRUE(screen->showLoading()) << "paging shows the loading state";
        service.release(list.path);
        // requestsBefore + 1 is the paging request; rowsAfter is the total expected once it lands.
        exchange(list.path, requestsBefore + 1, [&] { return rows() == rowsAfter; });
    }
};

TEST_F(AnswerListTest, EachListAsksItsPathForTwentyAndPagesOnByTheRowsLoaded)
{
    for (const AnswerList& list : {kOwn, kUsers, kHot}) {
        SCOPED_TRACE(list.name);
        openList(list, answersJSON(0, 20));
        EXPECT_EQ(screen->title(), list.title);
        ASSERT_EQ(rows(), 20);
        auto first = service.requests(list.path).at(0);
        EXPECT_EQ(first.field("pn"), "0");
        EXPECT_EQ(first.field("rn"), "20");
        EXPECT_EQ(first.field("uid"), list.uid);
        // A full page of 20 turns paging on.
        EXPECT_TRUE(footer()->enabled()) << "a full page";

        // The second page holds 19 answers, so the rows reach 39, and the second request's pn is
        // 20, the rows loaded so far.
        pageOn(list, answersJSON(20, 19), 1, 39);
        auto second = service.requests(list.path).at(1);
        EXPECT_EQ(second.field("pn"), "20");
        EXPECT_EQ(second.field("rn"), "20");
        EXPECT_EQ(second.field("uid"), list.uid);
        EXPECT_FALSE(screen->showLoading());
        EXPECT_EQ(answers().back()->content, "答案38");
        EXPECT_FALSE(footer()->enabled()) << "19 answers are the last page";
        scrollToEnd();
        // With paging off after a short page, scrolling again must not add a request.
        EXPECT_EQ(service.requests(list.path).size(), 2u) << "nothing asked after the last page";
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(AnswerListTest, PullReplacesEveryPageWithoutTheLoadingState)
{
    openList(kUsers, answersJSON(0, 20));
    // A second full page keeps paging on, at 40 rows.
    pageOn(kUsers, answersJSON(20, 20), 1, 40);
    EXPECT_TRUE(footer()->enabled());

    service.answerJSON(kUsers.path, answersJSON(100, 3));
    service.hold(kUsers.path);
    pull();
    EXPECT_FALSE(screen->showLoading());
    service.release(kUsers.path);
    // The pull is the third request, and its three answers replace all 40 rows.
    exchange(kUsers.path, 3, [&] { return rows() == 3; });
    EXPECT_EQ(service.requests(kUsers.path).at(2).field("pn"), "0");
    EXPECT_EQ(answers().front()->content, "答案100");
    EXPECT_FALSE(footer()->enabled());
}

TEST_F(AnswerListTest, FailuresShowTheirTextKeepTheRowsAndStopPaging)
{
    struct Case {
        const char* name;
        std::string body;
        const char* text;
    };
    // A refusal shows its errmsg. A success body with no list, or with an entry whose haszan is
    // null, shows the parse-error text instead.
    const Case cases[] = {
        {"refused", kRefusal, "服务器忙"},
        {"no list", R"({"errNo":0,"replies":[]})", "本地数据解析错误!"},
        {"unmappable entry", R"({"errNo":0,"list":[{"id":"1","haszan":null}]})", "本地数据解析错误!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = service.requests(kOwn.path).size();
        // Here the very first load fails, so there are no rows and no paging.
        openList(kOwn, c.body);
        waitForOverlay(c.text);
        EXPECT_FALSE(screen->showLoading());
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(footer()->enabled());

        service.answerJSON(kOwn.path, answersJSON(0, 20));
        pull();
        // before + 2 counts the failed first load and the pull.
        exchange(kOwn.path, before + 2, [&] { return rows() == 20; });
        EXPECT_TRUE(footer()->enabled());
        // The same failing body then comes back for the next page.
        service.answerJSON(kOwn.path, c.body);
        scrollToEnd();
        waitForOverlay(c.text);
        EXPECT_EQ(rows(), 20) << "a failed page loses nothing";
        EXPECT_FALSE(footer()->enabled());
        EXPECT_FALSE(screen->showLoading());
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(AnswerListTest, AgreeAndDisagreeDoNotReactInAList)
{
    // Signed in as someone who is neither asker nor replier.
    signIn(kOnlooker);
    openList(kUsers, answersJSON(0, 3));
    auto cell = row(0);
    for (const auto& button : {cell->digBtn(), cell->undigBtn()}) {
        // The vote buttons take no touches, so a tap reaches the row beneath them.
        EXPECT_FALSE(button->isUserInteractionEnabled());
        const std::string title = button->titleForState(kit::ControlState::Normal);
        kit::testing::tap(*button);
        settle();
        EXPECT_FALSE(button->isSelected());
        EXPECT_EQ(button->titleForState(kit::ControlState::Normal), title);
        // The tap falls through to the row, which opens the conversation.
        EXPECT_NE(std::dynamic_pointer_cast<DDChatController>(pushed()), nullptr);
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
    // Neither vote endpoint was ever asked.
    EXPECT_TRUE(service.requests("/question/submit/zan").empty());
    EXPECT_TRUE(service.requests("/question/submit/disagree").empty());
}

TEST_F(AnswerListTest, TappedAnswerOpensItsConversationInTheViewersRole)
{
    struct Case {
        const char* name;
        const AnswerList& list;
        std::int64_t viewer; // 0: signed out
        const char* screen;
    };
    // The conversation class follows the viewer. The replier gets the responder screen, the
    // question's asker gets the asker screen, and anyone else, or nobody signed in, gets the third
    // one, in each list kind shown.
    const Case cases[] = {
        {"own answers", kOwn, kReplier, "DDChatResponderController"},
        {"the answerer in their own list", kUsers, kReplier, "DDChatResponderController"},
        {"the asker of the question", kUsers, kAsker, "DDChatAskerController"},
        {"anybody else", kUsers, kOnlooker, "DDChatTollyController"},
        {"signed out", kUsers, 0, "DDChatTollyController"},
        {"anybody else, hot answers", kHot, kOnlooker, "DDChatTollyController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.viewer)
            signIn(c.viewer);
        else
            DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        openList(c.list, answersJSON(0, 3));
        auto cell = row(1);
        // Row 1 holds answer 901 to question 701, so the chat must carry qid "701" and the replier
        // as ruid.
        kit::testing::tap(*cell->contentLabel());
        auto chat = std::dynamic_pointer_cast<DDChatController>(pushed());
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->className(), c.screen);
        EXPECT_EQ(chat->qid(), "701");
        EXPECT_EQ(chat->ruid(), std::to_string(kReplier));
        EXPECT_FALSE(cell->isSelected()) << "deselected";
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(AnswerListTest, APageLateForAPullDoesNotLandOnThePulledList)
{
    openList(kUsers, answersJSON(0, 20));
    // The next page is held on its way...
    service.answerJSON(kUsers.path, answersJSON(20, 4));
    service.hold(kUsers.path);
    scrollToEnd();
    // Waits only until the held page request has been sent, so its answer is still outstanding
    // when the pull starts.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kUsers.path).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    // ...while a pull is answered.
    service.answerJSON(kUsers.path, answersJSON(100, 2));
    pull();
    // The pull is the third request, and its two rows land first.
    exchange(kUsers.path, 3, [&] { return rows() == 2; });
    // Releasing now makes the stale page answer arrive after the pull's answer.
    service.release(kUsers.path);
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered(kUsers.path) == 3; }, tillora::test::kExchangeGuardSeconds));
    // Gives the late answer time to take effect before the checks.
    kit::testing::advance(1);
    EXPECT_EQ(rows(), 2) << "the late page is dropped";
    EXPECT_EQ(answers().back()->content, "答案101");
    EXPECT_FALSE(screen->showLoading()) << "the dropped page's loading state ended";
    EXPECT_FALSE(footer()->enabled()) << "paging follows the pulled page";
}

} // namespace answerlists
