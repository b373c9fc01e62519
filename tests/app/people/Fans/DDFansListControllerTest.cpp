/*
 * Drives the fans, followed and invited lists through a fake service to check paging, pulling to
 * refresh, failures and row selection. people builds users whose ids are 500 plus their index, and
 * page wraps a list in a success answer. Kind ties each list's request path and title to its
 * factory, so one test runs over both lists. openList queues the first answer before the
 * controller is made and opened, so the first request finds its answer ready. Later answers are
 * queued before the gesture that sends them, and the test waits for them with exchange.
 */
#include "app/people/Fans/DDFansListController.h"

#include "app/people/UserCard/DDNormalUserCardController.h"
#include "tests/app/questions/List/ListFixture.h"

namespace peoplelists {

// Ids are strings of 500 + i, so people(0, 20) gives 500 to 519 and people(60, 3) gives 560 to
// 562.
kit::Value people(int first, int count)
{
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"id", std::to_string(500 + i)}, {"name", "农户" + std::to_string(i)}});
    return list;
}

std::string page(const kit::Value& list)
{
    return kit::Value{{"errNo", 0}, {"list", list}}.dump();
}

struct Kind {
    const char* path;
    const char* title;
    std::shared_ptr<DDFansListController> (*make)(kit::Value uid);
};

const Kind kFans{
    "/friends/fans", "粉丝", [](kit::Value uid) { return DDFansListController::initWithUid(std::move(uid)); }};
const Kind kFollows{"/friends/followed", "关注的人", [](kit::Value uid) -> std::shared_ptr<DDFansListController> {
                        return DDFollowListController::initWithUid(std::move(uid));
                    }};

class PeopleListTest : public ListFixture {
protected:
    // The uid defaults to 42, and the list sends it as the "uid" field.
    std::shared_ptr<DDFansListController> openList(const Kind& kind, const std::string& body, kit::Value uid = 42)
    {
        service.answerJSON(kind.path, body);
        auto list = kind.make(std::move(uid));
        open(list, kind.path);
        return list;
    }

    std::shared_ptr<DDFansListController> list() const
    {
        // screen is the fixture's current screen, cast down to reach userList and showLoading.
        return std::static_pointer_cast<DDFansListController>(screen);
    }
};

// A first page of 19 rows, one short of the page size of 20, leaves the footer disabled. A full 20
// enables it, and pn then counts the rows already shown: 0, then 20, then 40. An empty third page
// adds nothing and disables the footer.
TEST_F(PeopleListTest, EachKindPagesTwentyAtATimeFromTheCountShown)
{
    for (const Kind* kind : {&kFans, &kFollows}) {
        for (int first : {19, 20}) {
            SCOPED_TRACE(std::string(kind->path) + " first page " + std::to_string(first));
            openList(*kind, page(people(0, first)));
            EXPECT_EQ(screen->title(), kind->title);
            auto sent = service.requests(kind->path).back();
            EXPECT_EQ(sent.field("uid"), "42");
            EXPECT_EQ(sent.field("pn"), "0");
            EXPECT_EQ(sent.field("rn"), "20");
            EXPECT_EQ(rows(), first);
            EXPECT_EQ(footer()->enabled(), first == 20);
            if (first == 20) {
                // Counting the requests before scrolling lets exchange wait for exactly one more.
                const std::size_t sent = service.requests(kind->path).size();
                service.answerJSON(kind->path, page(people(20, 20)));
                scrollToEnd();
                exchange(kind->path, sent + 1, [&] { return rows() == 40; });
                EXPECT_EQ(service.requests(kind->path).back().field("pn"), "20");
                EXPECT_FALSE(list()->showLoading()) << "only the first page shows the loading state";
                service.answerJSON(kind->path, page(people(40, 0)));
                scrollToEnd();
                exchange(kind->path, sent + 2, [&] { return !footer()->enabled(); });
                EXPECT_EQ(service.requests(kind->path).back().field("pn"), "40");
                EXPECT_EQ(rows(), 40);
            }
            // Going back to the root between runs makes each iteration open a fresh controller.
            stack->popToRootViewController(false);
            kit::testing::runUntilIdle();
        }
    }
}

// After two pages, a pull asks again from pn 0. It replaces all 40 rows with the 3 users of its
// answer, starting at uid 560, and 3 rows disable the footer. The answer is held so the test can
// check the loading state while the request is out.
TEST_F(PeopleListTest, APullReplacesTheListWithoutTheLoadingState)
{
    openList(kFans, page(people(0, 20)));
    service.answerJSON(kFans.path, page(people(20, 20)));
    scrollToEnd();
    exchange(kFans.path, 2, [&] { return rows() == 40; });

    service.answerJSON(kFans.path, page(people(60, 3)));
    service.hold(kFans.path);
    pull();
    EXPECT_FALSE(screen->showLoading());
    service.release(kFans.path);
    exchange(kFans.path, 3, [&] { return rows() == 3; });
    EXPECT_EQ(service.requests(kFans.path).back().field("pn"), "0");
    EXPECT_EQ(list()->userList().front()->uid(), 560);
    EXPECT_FALSE(footer()->enabled());
}

// A page request with pn 20 is held while a refresh is answered. When the held page is released it
// must be dropped. That leaves the 20 refreshed rows ending at uid 519, and the footer follows the
// refreshed full page.
TEST_F(PeopleListTest, APageLateForARefreshDoesNotLandOnTheRefreshedList)
{
    openList(kFans, page(people(0, 20)));
    // The next page is held on its way...
    service.answerJSON(kFans.path, page(people(20, 5)));
    service.hold(kFans.path);
    scrollToEnd();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.requests(kFans.path).size() == 2; }, tillora::test::kExchangeGuardSeconds));
    // ...while a refresh is answered.
    service.answerJSON(kFans.path, page(people(0, 20)));
    pull();
    exchange(kFans.path, 3, [&] { return service.answered(kFans.path) == 2; });
    EXPECT_EQ(rows(), 20);
    service.release(kFans.path);
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.answered(kFans.path) == 3; }, tillora::test::kExchangeGuardSeconds));
    // Advancing the clock by one second lets any delayed handling of the late answer run before
    // the rows are counted.
    kit::testing::advance(1);
    EXPECT_EQ(rows(), 20) << "the stale page is dropped, so no user shows twice";
    EXPECT_EQ(list()->userList().back()->uid(), 519);
    EXPECT_TRUE(footer()->enabled()) << "paging follows the refreshed page";
}

// The error's errmsg shows in the overlay and paging stops. The pull gets the same error, keeps
// the 20 rows and shows no loading state.
TEST_F(PeopleListTest, FailuresKeepTheRowsAndStopPaging)
{
    openList(kFans, page(people(0, 20)));
    service.answerJSON(kFans.path, R"({"errNo":7,"errmsg":"服务器忙"})");
    scrollToEnd();
    waitForOverlay("服务器忙");
    EXPECT_FALSE(footer()->enabled());
    pull();
    waitForOverlay("服务器忙");
    EXPECT_EQ(rows(), 20);
    EXPECT_FALSE(screen->showLoading());
}

// A list given as a string cannot be read. For a page this leaves the existing rows; for a refresh
// it empties the list.
TEST_F(PeopleListTest, AnUnreadableListEmptiesARefreshButNotAPage)
{
    openList(kFans, page(people(0, 20)));
    const std::string unreadable = R"({"errNo":0,"list":"nobody"})";
    service.answerJSON(kFans.path, unreadable);
    scrollToEnd();
    waitForOverlay("数据解析错误!");
    EXPECT_EQ(rows(), 20);
    pull();
    waitForOverlay("数据解析错误!");
    EXPECT_EQ(rows(), 0);
}

// The invited list sends the signed-in user's id 77, not the 42 set on the controller.
TEST_F(PeopleListTest, TheInvitedListIsTheSignedInUsers)
{
    signIn(77);
    service.answerJSON("/friends/invited", page(people(0, 2)));
    auto invited = std::make_shared<DDInvitedUserListController>();
    invited->setUid(42);
    open(invited, "/friends/invited");
    EXPECT_EQ(screen->title(), "慕名而来");
    EXPECT_EQ(service.requests("/friends/invited").back().field("uid"), "77");
    EXPECT_EQ(rows(), 2);
}

TEST_F(PeopleListTest, ARowOpensTheUsersCard)
{
    openList(kFollows, page(people(0, 3)));
    // Rows are 47 points tall. Row 2 holds people(0, 3)'s third user, whose uid is 502.
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(*screen->tableView(), {0, 2}), 47);
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 2});
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(pushed());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->uid(), kit::Value(502));
}

} // namespace peoplelists
