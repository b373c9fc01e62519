/*
 * Drives each question-list screen through the fake service and checks what it asks for and what
 * it shows. questionsJSON builds answer bodies, and each QuestionList entry ties a screen's
 * factory to its path, list key, title and expected uid. QuestionListTest signs in as kViewer and
 * opens a list by queuing its first page before the push. Tests then queue further answers, scroll
 * to the end or pull, and use exchange to wait for the n-th request and its shown answer. Request
 * counts per path build up across loop iterations, so each case counts from a saved value and pops
 * back to the root when done.
 */
#include "app/questions/List/DDBaseQuestionListController.h"

#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeCell.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/questions/List/ListFixture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace questionlists {

// The signed-in viewer, whose id the three own lists must send back as uid "1001".
constexpr std::int64_t kViewer = 1001;

// Questions from index `first` on, newest first: question i was asked at 1699990000 - i.
kit::Value questionsArray(int first, int count)
{
    kit::Value list = kit::Value::array();
    // Ids run 700 + i and createtimes 1699990000 - i, so questionsArray(10, 4) yields ids 710 to
    // 713 with createtimes 1699989990 down to 1699989987; every other field is the same for each
    // entry.
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(700 + i)}, {"content", "问题" + std::to_string(i)}, {"extra", "详情"},
            {"createtime", std::to_string(1699990000 - i)}, {"replycount", "2"}, {"district", "湖南省 宁乡县"},
            {"asker", {{"id", 31}}}});
    return list;
}

// Wraps the array in a success body (errNo 0) under `key`. The favourites list reads "favolist",
// so handing it the default "list" gives it an answer it cannot read.
std::string questionsJSON(int first, int count, const char* key = "list")
{
    return kit::Value{{"errNo", 0}, {key, questionsArray(first, count)}}.dump();
}

// A failure body with a nonzero errNo, whose errmsg the tests expect to see in the status overlay.
const char* const kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

// One entry of the table the tests loop over: how to build the screen, the path it asks, the key
// its array comes under, the title it shows and the uid it must send.
struct QuestionList {
    const char* name;
    std::function<std::shared_ptr<DDBaseQuestionListController>()> make;
    const char* path;
    const char* key;
    const char* title;
    const char* uid;
};

const QuestionList kVisited{"visited", [] { return std::make_shared<DDMyVisitedController>(); }, "/question/visited",
    "list", "问答浏览记录", "1001"};
const QuestionList kFavourites{"favourites", [] { return std::make_shared<DDMyFavQuestionListController>(); },
    "/user/qfavo", "favolist", "我的收藏", "1001"};
const QuestionList kOwn{
    "own", [] { return std::make_shared<DDMyAskController>(); }, "/question/userquestion", "list", "我的提问", "1001"};
// This list is built through initWithUid with another user's id, so it must send "2001" rather
// than the viewer's id.
const QuestionList kUsers{"user's", [] { return DDUserQuestionListController::initWithUid("2001", "他的提问"); },
    "/question/expertquestion", "list", "他的提问", "2001"};

class QuestionListTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        signIn(kViewer);
    }

    // The first page is queued before the push because the screen asks as soon as it appears; open
    // then waits for that answer and for the loading state to end.
    std::shared_ptr<DDBaseQuestionListController> openList(const QuestionList& list, std::string firstPage)
    {
        service.answerJSON(list.path, std::move(firstPage));
        auto made = list.make();
        open(made, list.path);
        return made;
    }

    // The cast is static, so the current screen must be a question list.
    const std::vector<std::shared_ptr<TLQuestionModel>>& questions() const
    {
        return std::static_pointer_cast<DDBaseQuestionListController>(screen)->questionList();
    }
};

TEST_F(QuestionListTest, EachListAsksItsPathForTheUserAndReadsItsKey)
{
    for (const QuestionList& list : {kVisited, kFavourites, kOwn, kUsers}) {
        SCOPED_TRACE(list.name);
        service.answerJSON(list.path, questionsJSON(0, 3, list.key));
        // Holding the first answer keeps the screen in its loading state long enough to check it;
        // release lets the answer through.
        service.hold(list.path);
        auto made = list.make();
        // Pushed directly rather than through open, because open waits for the loading state to
        // end.
        stack->pushViewController(made, false);
        kit::testing::runUntilIdle();
        EXPECT_TRUE(made->showLoading()) << "the first load shows the loading state";
        // Only now is screen set, so rows() and questions() read this list.
        screen = made;
        service.release(list.path);
        exchange(list.path, 1, [&] { return rows() == 3; });
        EXPECT_EQ(made->title(), list.title);
        EXPECT_FALSE(made->showLoading());
        auto sent = service.requests(list.path).at(0);
        EXPECT_EQ(sent.field("uid"), list.uid);
        EXPECT_EQ(sent.field("pn"), "0");
        EXPECT_EQ(sent.field("rn"), "20");
        // The first page sends no precreatetime at all.
        EXPECT_EQ(sent.field("precreatetime"), std::nullopt);
        EXPECT_EQ(questions().front()->content, "问题0");
        // Popping to the root ends this list before the next iteration pushes another one.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionListTest, PagingGoesOnAfterMoreThanNineAndAsksAfterTheLastRow)
{
    struct Case {
        int firstPage;
        bool paging;
    };
    // A first page of 9 leaves paging off, while 10 and 20 turn it on. Paging therefore starts
    // above nine rows, not only after a full page of 20.
    const Case cases[] = {{9, false}, {10, true}, {20, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPage);
        // kOwn's requests pile up over the cases, so every count below is relative to this one.
        const std::size_t before = service.requests(kOwn.path).size();
        openList(kOwn, questionsJSON(0, c.firstPage));
        EXPECT_EQ(footer()->enabled(), c.paging);
        if (c.paging) {
            service.answerJSON(kOwn.path, questionsJSON(c.firstPage, 4));
            scrollToEnd();
            EXPECT_FALSE(screen->showLoading()) << "a next page shows no loading state";
            // before + 2 covers the first page and the next page; the row total is the first page
            // plus four.
            exchange(kOwn.path, before + 2, [&] { return rows() == c.firstPage + 4; });
            auto sent = service.requests(kOwn.path).back();
            EXPECT_EQ(sent.field("uid"), "1001");
            // pn is the number of rows already loaded. precreatetime is the createtime of the last
            // row: for a first page of 10 that is 1699990000 - 9 = 1699989991.
            EXPECT_EQ(sent.field("pn"), std::to_string(c.firstPage));
            EXPECT_EQ(sent.field("rn"), "20");
            EXPECT_EQ(sent.field("precreatetime"), std::to_string(1699990000 - (c.firstPage - 1)));
            EXPECT_EQ(questions().back()->content, "问题" + std::to_string(c.firstPage + 3));
            // The four-entry second page turns paging off.
            EXPECT_FALSE(footer()->enabled());
        }
        scrollToEnd();
        // With paging off, this second scroll must not add a request.
        EXPECT_EQ(service.requests(kOwn.path).size(), before + (c.paging ? 2 : 1)) << "nothing more asked";
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionListTest, PullReplacesEveryPageWithoutTheLoadingState)
{
    openList(kUsers, questionsJSON(0, 10));
    service.answerJSON(kUsers.path, questionsJSON(10, 10));
    scrollToEnd();
    // Two pages of ten make 20 rows from two requests.
    exchange(kUsers.path, 2, [&] { return rows() == 20; });

    service.answerJSON(kUsers.path, questionsJSON(100, 2));
    service.hold(kUsers.path);
    // Unlike the first load, a pull shows no loading state, even while its answer is held.
    pull();
    EXPECT_FALSE(screen->showLoading());
    service.release(kUsers.path);
    // The pull's two entries replace all 20 rows, and its pn goes back to 0.
    exchange(kUsers.path, 3, [&] { return rows() == 2; });
    EXPECT_EQ(service.requests(kUsers.path).back().field("pn"), "0");
    EXPECT_EQ(questions().front()->content, "问题100");
    EXPECT_FALSE(footer()->enabled());
}

TEST_F(QuestionListTest, APageLateForAPullDoesNotLandOnThePulledList)
{
    openList(kOwn, questionsJSON(0, 10));
    // The next page is held on its way...
    service.answerJSON(kOwn.path, questionsJSON(10, 4));
    service.hold(kOwn.path);
    scrollToEnd();
    // Waits only until the held page request has been sent, so its answer is still outstanding
    // when the pull starts.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kOwn.path).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    // ...while a pull is answered.
    service.answerJSON(kOwn.path, questionsJSON(100, 2));
    pull();
    // The pull is the third request, and its two rows land first.
    exchange(kOwn.path, 3, [&] { return rows() == 2; });
    // Releasing now makes the stale page answer arrive after the pull's answer.
    service.release(kOwn.path);
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered(kOwn.path) == 3; }, tillora::test::kExchangeGuardSeconds));
    // Gives the late answer time to take effect before the checks.
    kit::testing::advance(1);
    EXPECT_EQ(rows(), 2) << "the late page is dropped";
    EXPECT_EQ(questions().back()->content, "问题101");
    EXPECT_FALSE(footer()->enabled()) << "paging follows the pulled page";
}

TEST_F(QuestionListTest, UnreadableAnswersKeepTheRowsAndPagingFollowsTheArraySize)
{
    kit::Value oneBad = questionsArray(50, 12);
    // A null "good" field on the sixth entry is what makes that one entry unmappable.
    oneBad[5]["good"] = nullptr;
    struct Case {
        const char* name;
        const QuestionList& list;
        std::string body;
        bool paging;
    };
    // Favourites finds no array under its own key, so paging ends up off. The own list still holds
    // 12 entries, more than nine, so its paging stays on even though one entry is bad.
    const Case cases[] = {
        {"favourites under list", kFavourites, questionsJSON(50, 12, "list"), false},
        {"one entry unmappable", kOwn, kit::Value{{"errNo", 0}, {"list", oneBad}}.dump(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = service.requests(c.list.path).size();
        openList(c.list, questionsJSON(0, 3, c.list.key));
        ASSERT_EQ(rows(), 3);

        service.answerJSON(c.list.path, c.body);
        pull();
        // Both cases show the same parse-error text.
        waitForOverlay("本地数据解析错误!");
        // The condition is simply true because no row changes; this only waits for the pull's
        // request.
        exchange(c.list.path, before + 2, [] { return true; });
        EXPECT_EQ(rows(), 3);
        EXPECT_EQ(questions().front()->content, "问题0") << "no row changed";
        EXPECT_EQ(footer()->enabled(), c.paging);
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(QuestionListTest, FailuresShowTheirTextKeepTheRowsAndStopPaging)
{
    // The very first load fails: no rows, no loading state and no paging.
    service.answerJSON(kVisited.path, kRefusal);
    auto made = kVisited.make();
    open(made, kVisited.path);
    waitForOverlay("服务器忙");
    EXPECT_FALSE(screen->showLoading());
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(footer()->enabled());

    service.answerJSON(kVisited.path, questionsJSON(0, 20));
    pull();
    // A pull that brings 20 rows turns paging back on.
    exchange(kVisited.path, 2, [&] { return rows() == 20; });
    EXPECT_TRUE(footer()->enabled());
    service.answerJSON(kVisited.path, kRefusal);
    // A failed next page keeps all 20 rows but stops paging.
    scrollToEnd();
    waitForOverlay("服务器忙");
    EXPECT_EQ(rows(), 20) << "a failed page loses nothing";
    EXPECT_FALSE(footer()->enabled());
}

TEST_F(QuestionListTest, TappedQuestionOpensItsDetail)
{
    openList(kUsers, questionsJSON(0, 3));
    // Queues an answer for the detail screen's own request so it can load after the push.
    service.answerJSON("/question/detail2", R"({"errNo":0,"question":{"id":"701"},"replies":[]})");
    // Row 1 of section 0 is the second question, id 701.
    auto cell = std::dynamic_pointer_cast<TLHomeCell>(screen->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    kit::testing::tap(*cell);
    auto detail = std::dynamic_pointer_cast<DDQbController>(pushed());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->qid(), "701");
    // The list clears the row's selection after opening the detail.
    EXPECT_FALSE(cell->isSelected()) << "deselected";
}

// A list of another kind of question: made by the base's initWithUid:title:, it maps its rows to
// its own record class.
class MarkedQuestion : public TLQuestionModel {};
class MarkedQuestionList : public DDBaseQuestionListController {
public:
    // A list chooses the record class its rows are mapped to by overriding listModelClass.
    ListMapping listModelClass() const override { return recordsOf<MarkedQuestion>(); }
};

TEST_F(QuestionListTest, AListMayNameItsOwnRecordClass)
{
    // Here initWithUid takes the list class as a template argument and a numeric uid, which the
    // request still carries as the string "2002".
    const QuestionList marked{"marked",
        [] { return DDBaseQuestionListController::initWithUid<MarkedQuestionList>(2002, "标记的问题"); },
        "/question/expertquestion", "list", "标记的问题", "2002"};
    auto made = openList(marked, questionsJSON(0, 3));
    EXPECT_EQ(made->title(), "标记的问题");
    EXPECT_EQ(service.requests(marked.path).at(0).field("uid"), "2002");
    ASSERT_EQ(questions().size(), 3u);
    // Each mapped record must actually be a MarkedQuestion, not only a TLQuestionModel.
    for (const auto& question : questions())
        EXPECT_NE(std::dynamic_pointer_cast<MarkedQuestion>(question), nullptr);
    EXPECT_EQ(questions()[1]->content, "问题1");
}

} // namespace questionlists
