// Every list that pages through DDPagedLoader, through the same cases: its first page, the next
// one, a next page answering after a pull has replaced the list, a refusal and an answer that cannot
// be read. Each list's own rules (page size, paging rule, texts) are its row.
#include "app/discovery/Recipe/DDMyRecipeController.h"
#include "app/discovery/Search/TLSearchQuestionController.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "app/questions/List/DDMyReplyController.h"
#include "tests/app/questions/List/ListFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace pagedlists {

using Entries = std::function<kit::Value(int first, int count)>;

// Builds entries numbered first to first + count - 1, with ids 700 + i and a createtime that falls
// as i grows, so later entries read as older; questions(10, 4) gives ids 710 to 713, and a count
// of zero gives an empty array.
kit::Value questions(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"item_type", 1}, {"id", std::to_string(700 + i)}, {"content", "问题" + std::to_string(i)},
            {"createtime", std::to_string(1699990000 - i)}, {"replycount", "2"}});
    return list;
}

// Each answer belongs to question "77", the id the detail answer's question carries, with ids 900
// + i and the same falling time as questions.
kit::Value answers(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(900 + i)}, {"qid", "77"}, {"content", "答案" + std::to_string(i)},
            {"replytime", std::to_string(1699990000 - i)}, {"replier", {{"id", 45}, {"name", "专家"}}}});
    return list;
}

// Ids start at 500 + i so people rows differ from the other kinds.
kit::Value people(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(500 + i)}, {"name", "农户" + std::to_string(i)}});
    return list;
}

// The recipe id is a number, i + 1, not a string, and every recipe shares one createtime.
kit::Value recipes(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back(
            {{"id", i + 1}, {"uid", "8"}, {"content", "处方" + std::to_string(i)}, {"createtime", "1700000000"}});
    return list;
}

// Search entries carry only an id of 100 + i and a content text.
kit::Value searchItems(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(100 + i)}, {"content", "问题" + std::to_string(i)}});
    return list;
}

// The answer holding the entries under the key.
std::function<std::string(const kit::Value&)> under(const char* key)
{
    // The key pointer is captured as it is, so it must outlive the returned function; every call
    // site passes a string literal.
    return [key](const kit::Value& entries) { return kit::Value{{"errNo", 0}, {key, entries}}.dump(); };
}

// The first page of a question's answers wraps the question object beside the replies, while its
// later pages come through under("replies") alone.
std::string detail(const kit::Value& replies)
{
    return kit::Value{{"errNo", 0}, {"question", {{"id", "77"}, {"content", "玉米叶子发黄"}, {"replycount", "99"}}},
        {"replies", replies}}
        .dump();
}

// One row per list screen: path serves the first page and every pull, nextPath serves later pages,
// and only the question's answers use two different paths.
struct PagedList {
    const char* name;
    // Builds a fresh screen for each test, so no state carries over from an earlier row.
    std::function<std::shared_ptr<DDTableViewController>()> make;
    const char* path;
    const char* nextPath;
    // Entries, firstPage and nextPage combine: entries picks the items and the page function wraps
    // them in the answer that path returns.
    Entries entries;
    std::function<std::string(const kit::Value&)> firstPage;
    std::function<std::string(const kit::Value&)> nextPage;
    int fullPage; // entries in a first page after which paging goes on
    const char* unreadable; // an answer whose list cannot be read
    const char* unreadableTip;
    int rowsAfterUnreadable; // of a pulled list of two
};

// Each TEST_F loops over every row with one fixture. Fans is the one list whose rows drop to zero
// after an unreadable answer; the others keep the two pulled rows.
const PagedList kLists[] = {
    {"own questions", [] { return std::make_shared<DDMyAskController>(); }, "/question/userquestion",
        "/question/userquestion", questions, under("list"), under("list"), 10, R"({"errNo":0,"list":"none"})",
        "本地数据解析错误!", 2},
    {"user's answers", [] { return DDUserReplyListController::initWithUid("2001"); }, "/question/expertreply",
        "/question/expertreply", answers, under("list"), under("list"), 20, R"({"errNo":0,"list":"none"})",
        "本地数据解析错误!", 2},
    {"fans", [] { return DDFansListController::initWithUid(42); }, "/friends/fans", "/friends/fans", people,
        under("list"), under("list"), 20, R"({"errNo":0,"list":"none"})", "数据解析错误!", 0},
    {"searched questions", [] { return TLSearchQuestionController::initWithKeyword("玉米"); }, "/search/q", "/search/q",
        searchItems, under("data"), under("data"), 11, R"({"errNo":0,"data":"none"})", "本地数据解析错误!", 2},
    {"recipes", [] { return std::make_shared<DDMyRecipeController>(); }, "/snippet/list", "/snippet/list", recipes,
        under("list"), under("list"), 11, R"({"errNo":0,"list":"none"})", "本地数据解析错误!", 2},
    {"home feed", [] { return std::make_shared<TLHomeController>(); }, "/question/latest2", "/question/latest2",
        questions, under("list"), under("list"), 3, R"({"errNo":0,"has_crops":null})", "本地数据解析错误!", 2},
    {"question's answers", [] { return DDQbController::initWithQid("77"); }, "/question/detail2", "/question/replies",
        answers, detail, under("replies"), 10, R"({"errNo":0,"replies":"none"})", "本地数据解析错误!", 2},
};

class PagedListTest : public ListFixture {
protected:
    // Pushes the list and waits until its first page shows.
    void openList(const PagedList& list)
    {
        // The answer is scripted before the screen exists so the request sent when it is pushed
        // finds it.
        service.answerJSON(list.path, list.firstPage(list.entries(0, list.fullPage)));
        screen = list.make();
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
        // Exactly one request on path is expected, and the page counts only once all fullPage rows
        // show and loading has ended.
        exchange(list.path, 1, [&] { return rows() == list.fullPage && !screen->showLoading(); });
    }

    // Pulls with the first page of two entries answered; waits for them.
    void pullTwo(const PagedList& list, std::size_t requests)
    {
        // Entries start at 100 so the pulled rows differ from the first page's.
        service.answerJSON(list.path, list.firstPage(list.entries(100, 2)));
        pull();
        // The caller passes the running request count for path, one more than before the pull.
        exchange(list.path, requests, [&] { return rows() == 2; });
    }

    // Pops the screen, drains pending work and dismisses any tip, so the next row starts with no
    // screen or overlay left over.
    void leave()
    {
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
        kit::StatusOverlay::shared().dismiss();
    }
};

// A full first page enables the footer, and scrolling to the end appends four entries; own
// questions go from 10 rows to 14.
TEST_F(PagedListTest, FirstAndNextPage)
{
    for (const PagedList& list : kLists) {
        SCOPED_TRACE(list.name);
        openList(list);
        EXPECT_TRUE(footer()->enabled()) << "a full first page pages on";
        service.answerJSON(list.nextPath, list.nextPage(list.entries(list.fullPage, 4)));
        // Counting earlier requests keeps the expected total right even after earlier rows have
        // used the same path.
        const std::size_t before = service.requests(list.nextPath).size();
        scrollToEnd();
        exchange(list.nextPath, before + 1, [&] { return rows() == list.fullPage + 4; });
        EXPECT_FALSE(screen->showLoading());
        leave();
    }
}

// The next-page answer is held while a pull replaces the list, then released, and the list must
// keep only the pulled rows.
TEST_F(PagedListTest, ANextPageLateForAPullIsDropped)
{
    for (const PagedList& list : kLists) {
        SCOPED_TRACE(list.name);
        openList(list);
        service.answerJSON(list.nextPath, list.nextPage(list.entries(list.fullPage, 4)));
        service.hold(list.nextPath);
        const std::size_t before = service.requests(list.nextPath).size();
        scrollToEnd();
        // Waits until the held request has been sent, so the pull starts while the next page is
        // still in flight.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return service.requests(list.nextPath).size() == before + 1; },
            tillora::test::kExchangeGuardSeconds));
        const std::size_t answeredBefore = service.answered(list.nextPath);
        pullTwo(list, service.requests(list.path).size() + 1);
        service.release(list.nextPath);
        // Waits until the held answer has been delivered before the rows are checked.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.answered(list.nextPath) > answeredBefore; }, tillora::test::kExchangeGuardSeconds));
        // Advancing the clock lets any work the late answer scheduled run before rows are counted.
        kit::testing::advance(1);
        EXPECT_EQ(rows(), 2) << "the late page is dropped";
        EXPECT_FALSE(screen->showLoading());
        // A fresh script for the path ends the hold for later requests.
        service.answerJSON(list.nextPath, list.nextPage(list.entries(0, 0)));
        leave();
    }
}

// A nonzero errNo shows its errmsg in the overlay, and the first page's rows stay as they were.
TEST_F(PagedListTest, ARefusalShowsItsTextKeepsTheRowsAndEndsTheLoad)
{
    for (const PagedList& list : kLists) {
        SCOPED_TRACE(list.name);
        openList(list);
        service.answerJSON(list.path, R"({"errNo":7,"errmsg":"服务器忙"})");
        pull();
        waitForOverlay("服务器忙");
        EXPECT_EQ(rows(), list.fullPage);
        EXPECT_FALSE(screen->showLoading());
        leave();
    }
}

// Pulling two entries first gives a row count unlike fullPage, so the check shows whether the
// unreadable answer kept or cleared the rows.
TEST_F(PagedListTest, AnUnreadableAnswerShowsItsTip)
{
    for (const PagedList& list : kLists) {
        SCOPED_TRACE(list.name);
        openList(list);
        pullTwo(list, service.requests(list.path).size() + 1);
        service.answerJSON(list.path, list.unreadable);
        pull();
        waitForOverlay(list.unreadableTip);
        EXPECT_EQ(rows(), list.rowsAfterUnreadable);
        EXPECT_FALSE(screen->showLoading());
        leave();
    }
}

} // namespace pagedlists
