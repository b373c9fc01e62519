/*
 * Tests the home feed screen TLHomeController against a fake service answering
 * "/question/latest2": first load, paging by a creation-time cursor, refresh, failures, the feed
 * stored in user defaults, row heights, the follow-crop header and row taps. HomeFeedTest owns a
 * navigation stack rooted at the controller; open shows it and drains pending work. waitFor spins
 * the main run loop until a condition holds or kExchangeGuardSeconds pass. Helpers read the row
 * count, the load-more footer and the pull-to-refresh state from the table, and read the stored
 * record only after pending writes land. A test that simulates a new start replaces home and
 * stack; a new controller loads the stored feed when constructed.
 */
#include "app/questions/Home/TLHomeController.h"

#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDFollowCropController.h"
#include "app/discovery/DiscoveryScreens.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Home/DDHomeFeedStore.h"
#include "app/questions/Home/TLHomeCell.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace homefeed {

using tillora::test::FakeAnswer;
using tillora::test::kExchangeGuardSeconds;

// Questions `first` to `first + count - 1`, newest first: question i was asked at 1700000000 - i.
kit::Value questionsJSON(int first, int count)
{
    // For example, questionsJSON(2, 2) yields ids 30002 and 30003 created at 1699999998 and
    // 1699999997.
    kit::Value list = kit::Value::array();
    for (int i = first; i < first + count; ++i)
        list.push_back({{"item_type", 1}, {"id", std::to_string(30000 + i)}, {"content", "问题" + std::to_string(i)},
            {"createtime", std::to_string(1700000000 - i)}, {"replycount", "1"}});
    return list;
}

// An activity item carries no creation time, so it cannot serve as the paging cursor.
const kit::Value kActivity = {
    {"item_type", 2}, {"id", "7001"}, {"title", "春耕备耕专家直播"}, {"url", "http://web.example/h5/7001"}};

std::string feedJSON(kit::Value list)
{
    // Wraps a list in a successful answer: errNo 0 and has_crops 1.
    return kit::Value{{"errNo", 0}, {"has_crops", 1}, {"list", std::move(list)}}.dump();
}

// The first page: two questions with an activity at the end.
std::string firstPageJSON()
{
    auto list = questionsJSON(0, 2);
    list.push_back(kActivity);
    return feedJSON(list);
}

class HomeFeedTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // Discovery screens are registered before the base setup runs.
        registerDiscoveryScreens();
        ScreenFixture::SetUp();
    }

    void open()
    {
        show(stack);
        kit::testing::runUntilIdle();
    }

    // A new start on this stored feed, the service holding its answer so that the stored rows stay.
    void startOnStoredFeed(const DDHomeModel& feed)
    {
        // The archive is written before the controller is built, because construction is where the
        // stored feed is read.
        kit::UserDefaults::standard().set(DDHomeFeedStore::kKey, feed.archive());
        FakeAnswer held;
        held.mode = FakeAnswer::Mode::NeverAnswer;
        // A never-answering request keeps the refresh out, so the rows on screen can only be the
        // stored ones.
        service.answer("/question/latest2", held);
        home = std::make_shared<TLHomeController>();
        stack = DDNavigationController::initWithRootViewController(home);
        open();
    }

    // Opens the feed and waits for its first page.
    void openWithFirstPage(const std::string& body = firstPageJSON())
    {
        // The answer is set before opening so the first request gets it. Loading is done once rows
        // equal the body's list size and the footer is enabled again.
        service.answerJSON("/question/latest2", body);
        open();
        const auto rows = kit::Value::parse(body)["list"].size();
        ASSERT_TRUE(waitFor([&] { return std::size_t(this->rows()) == rows && footer()->enabled(); }));
    }

    static bool waitFor(const std::function<bool()>& done)
    {
        // Each turn drains pending work, then tests done; gives up after the guard time. The final
        // drain lets follow-up work of the last answer land before asserting.
        const bool held = kit::RunLoop::main().runUntil(
            [&] {
                kit::testing::runUntilIdle();
                return done();
            },
            kExchangeGuardSeconds);
        kit::testing::runUntilIdle();
        return held;
    }

    std::vector<tillora::test::FakeRequest> feedRequests() const
    {
        std::vector<tillora::test::FakeRequest> found;
        // Only feed requests, in the order they were sent; field() reads their parameters.
        for (auto& request : service.requests())
            if (request.path == "/question/latest2")
                found.push_back(request);
        return found;
    }

    int rows() const { return home->tableView()->numberOfRowsInSection(0); }

    std::vector<std::string> ids()
    {
        std::vector<std::string> found;
        // Questions and activities in model order; other item kinds are skipped.
        for (const auto& item : home->model()->list) {
            if (auto question = std::dynamic_pointer_cast<TLQuestionModel>(item))
                found.push_back(question->id);
            else if (auto activity = std::dynamic_pointer_cast<TLHomeActivityModel>(item))
                found.push_back(activity->id);
        }
        return found;
    }

    std::shared_ptr<DDLoadMoreView> footer() const
    {
        // The first DDLoadMoreView among the table's subviews, or null if none.
        for (const auto& subview : home->tableView()->subviews())
            if (auto found = std::dynamic_pointer_cast<DDLoadMoreView>(subview))
                return found;
        return nullptr;
    }

    kit::PullToRefreshState refreshState() const
    {
        for (const auto& subview : home->tableView()->subviews())
            if (auto header = std::dynamic_pointer_cast<kit::PullToRefreshView>(subview))
                return header->state();
        // With no header view the state reads as idle.
        return kit::PullToRefreshState::Idle;
    }

    // The page after the last row, as the footer asks for it; waits for the request.
    void askNextPage()
    {
        // Counting first lets the wait detect a new request rather than an old one.
        const auto before = feedRequests().size();
        // Called as the footer would, with the last item, which may be an activity.
        home->loadDataWithLastObject(home->model()->list.back());
        ASSERT_TRUE(waitFor([&] { return feedRequests().size() > before; }));
    }

    // The stored record once every write asked for has landed.
    std::optional<kit::Value> stored()
    {
        // Waiting on the store's writes makes the read see the latest set feed; "homeListModle" is
        // read as spelled.
        home->feedStore().waitForWrites();
        return kit::UserDefaults::standard().get("homeListModle");
    }

    static void signInFollowing(kit::Value crops)
    {
        // Signs in user 31 with the given followed crops; a null user through the same call signs
        // out.
        DDUserManager::sharedInstance().triggerUserKovWithUser(
            TLModel::modelOfClass<DDUser>({{"id", "31"}, {"gzzuowu", std::move(crops)}}));
    }

    // Fresh per test; new-start tests replace both.
    std::shared_ptr<TLHomeController> home = std::make_shared<TLHomeController>();
    std::shared_ptr<DDNavigationController> stack = DDNavigationController::initWithRootViewController(home);
};

TEST_F(HomeFeedTest, TheStoredFeedNeverHoldsThePhoneNumberOfTheUsersOwnQuestions)
{
    // The service sends "phone" to its owner only: the signed-in user's own question carries it.
    auto list = questionsJSON(0, 2);
    // The first question's asker carries a name and a phone number.
    list[0]["asker"] = {{"id", "31"}, {"name", "老王"}, {"phone", "13912345678"}};
    openWithFirstPage(feedJSON(list));
    auto asker = std::dynamic_pointer_cast<TLQuestionModel>(home->model()->list[0])->asker;
    ASSERT_TRUE(asker);
    EXPECT_EQ(asker->phone, "13912345678") << "shown while the feed is open";

    // After writes land, the dump must lack the number but keep the asker's name.
    auto record = stored();
    ASSERT_TRUE(record);
    const std::string bytes = record->dump();
    EXPECT_EQ(bytes.find("13912345678"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("老王"), std::string::npos) << "the rest of the asker is kept";

    // A feed stored before the number was left out gives it back to no one.
    (*record)["list"][0]["asker"]["phone"] = "13912345678";
    kit::UserDefaults::standard().set(DDHomeFeedStore::kKey, *record);
    // Loading a record that still holds a number drops it and keeps the name.
    auto restored = DDHomeFeedStore::load();
    ASSERT_FALSE(restored->list.empty());
    auto restoredAsker = std::dynamic_pointer_cast<TLQuestionModel>(restored->list[0])->asker;
    ASSERT_TRUE(restoredAsker);
    EXPECT_EQ(restoredAsker->name, "老王");
    EXPECT_EQ(restoredAsker->phone, "");
}

TEST_F(HomeFeedTest, TheFirstStartFillsAndStoresTheFeedWhichTheNextStartShowsAtOnce)
{
    // First start with no stored feed and no answer: no rows, refresh spinning, footer disabled.
    FakeAnswer held;
    held.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/latest2", held);
    open();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(refreshState(), kit::PullToRefreshState::Refreshing);
    EXPECT_FALSE(footer()->enabled());
    ASSERT_TRUE(waitFor([&] { return !feedRequests().empty(); }));
    // The first request asks category 0 and 20 rows, with no cursor.
    EXPECT_EQ(feedRequests()[0].field("category"), "0");
    EXPECT_EQ(feedRequests()[0].field("rn"), "20");
    EXPECT_EQ(feedRequests()[0].field("precreatetime"), std::nullopt);

    // The next start: this time the service answers.
    home = std::make_shared<TLHomeController>();
    stack = DDNavigationController::initWithRootViewController(home);
    openWithFirstPage();
    EXPECT_EQ(ids(), (std::vector<std::string>{"30000", "30001", "7001"}));
    EXPECT_EQ(refreshState(), kit::PullToRefreshState::Idle);
    auto record = stored();
    ASSERT_TRUE(record);
    auto restored = TLModel::unarchive<DDHomeModel>(*record);
    ASSERT_NE(restored, nullptr);
    // The stored record unarchives to a model equal to the one shown.
    EXPECT_TRUE(restored->isEqual(*home->model()));

    // And the one after: the stored rows show while the refresh is out.
    service.answer("/question/latest2", held);
    home = std::make_shared<TLHomeController>();
    stack = DDNavigationController::initWithRootViewController(home);
    open();
    // Three stored rows, including a question title, show before any answer.
    EXPECT_EQ(rows(), 3);
    EXPECT_NE(kit::testing::findViewByText(*window, "问题1"), nullptr);
}

// Heights are kept per width: a stored feed laid out elsewhere, or a table that changed width, is
// measured again.
TEST_F(HomeFeedTest, RowHeightsAreMeasuredAtTheWidthTheFeedShowsAt)
{
    auto list = questionsJSON(0, 1);
    // This details text is expected to wrap once the width halves.
    list[0]["extra"] = "田里一半的稻子都这样了"; // one line on a phone, two on half of one
    auto laidOutElsewhere = TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(feedJSON(list)));
    ASSERT_NE(laidOutElsewhere, nullptr);
    // A stored height of 999 must give way to a measured one.
    laidOutElsewhere->list[0]->cellHeight = 999;
    startOnStoredFeed(*laidOutElsewhere);
    ASSERT_EQ(rows(), 1);

    auto& table = *home->tableView();
    const double wide = table.rectForRowAtIndexPath({0, 0}).height();
    EXPECT_GT(wide, 0);
    EXPECT_LT(wide, 999) << "not the stored height";
    // The measured height is written back to the item.
    EXPECT_EQ(home->model()->list[0]->cellHeight, wide);

    // Halving the window and reloading must re-measure: the row grows.
    window->setFrame({0, 0, window->frame().width() / 2, window->frame().height()});
    kit::testing::runUntilIdle();
    table.reloadData();
    EXPECT_GT(table.rectForRowAtIndexPath({0, 0}).height(), wide) << "the details wrap on two lines";
}

// A start with a stored feed shows its rows at the heights they were stored with when the table is
// as wide as when they were measured, and measures them again otherwise.
TEST_F(HomeFeedTest, StoredRowHeightsAreKeptOnlyAtTheWidthTheyWereMeasuredAt)
{
    const double width = window->frame().width();
    struct Case {
        const char* what;
        double measuredAt;
        bool kept;
    } cases[] = {
        {"measured at this width", width, true},
        {"measured on a narrower screen", width / 2, false},
        {"stored with no width", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto feed = TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(firstPageJSON()));
        ASSERT_NE(feed, nullptr);
        for (auto& item : feed->list) {
            // Every item is stored at 333 high, measured at measuredAt; 0 stands for a record
            // without a width.
            item->cellHeight = 333;
            item->cellWidth = c.measuredAt;
        }
        startOnStoredFeed(*feed);
        ASSERT_EQ(rows(), 3);
        // Confirms the table is as wide as the window, so the first case truly matches its stored
        // width.
        ASSERT_EQ(home->tableView()->frame().width(), width);
        for (int row = 0; row < rows(); ++row) {
            const double height = home->tableView()->rectForRowAtIndexPath({0, row}).height();
            if (c.kept)
                EXPECT_EQ(height, 333) << "row " << row;
            else
                EXPECT_LT(height, 333) << "row " << row << " measured again";
        }
    }
}

TEST_F(HomeFeedTest, PagesAppendByTheLastCreationTimeAndARefreshReplacesThemAll)
{
    openWithFirstPage();

    // The last row is an activity: the cursor is the last question's time.
    service.answerJSON("/question/latest2", feedJSON(questionsJSON(2, 2)));
    askNextPage();
    // The cursor is 1699999999, the time of question 1, the last question before the activity.
    EXPECT_EQ(feedRequests().back().field("precreatetime"), "1699999999");
    EXPECT_EQ(feedRequests().back().field("rn"), "20");
    ASSERT_TRUE(waitFor([&] { return rows() == 5; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"30000", "30001", "7001", "30002", "30003"}));
    // The stored record grows to all five items.
    EXPECT_EQ(TLModel::unarchive<DDHomeModel>(*stored())->list.size(), 5u);

    // An empty page changes nothing and leaves paging on.
    service.answerJSON("/question/latest2", feedJSON(kit::Value::array()));
    askNextPage();
    // After 30002 and 30003 the cursor is question 3's time, 1700000000 - 3.
    EXPECT_EQ(feedRequests().back().field("precreatetime"), "1699999997");
    ASSERT_TRUE(waitFor([&] { return footer()->enabled(); }));
    // An empty page appends nothing, yet the footer turns back on.
    EXPECT_EQ(rows(), 5);

    service.answerJSON("/question/latest2", feedJSON(questionsJSON(10, 1)));
    // A refresh sends no cursor and replaces every row with its answer.
    UIScrollView::dd_beginPullToRefresh(*home->tableView());
    ASSERT_TRUE(waitFor([&] { return rows() == 1; }));
    EXPECT_EQ(ids(), (std::vector<std::string>{"30010"}));
    EXPECT_EQ(feedRequests().back().field("precreatetime"), std::nullopt);
    EXPECT_EQ(TLModel::unarchive<DDHomeModel>(*stored())->list.size(), 1u);
}

TEST_F(HomeFeedTest, AFailureShowsItsTextAndStopsPagingUntilARefreshSucceeds)
{
    struct Case {
        const char* name;
        bool nextPage;
        FakeAnswer answer;
        const char* text;
    } cases[] = {
        {"refused refresh", false, tillora::test::answer(R"({"errNo": 2, "errmsg": "服务繁忙"})"), "服务繁忙"},
        {"refused page", true, tillora::test::answer(R"({"errNo": 2, "errmsg": "服务繁忙"})"), "服务繁忙"},
        {"unmappable page", true, tillora::test::answer(R"({"errNo": 0, "has_crops": null})"), "本地数据解析错误!"},
    };
    openWithFirstPage();
    auto& overlay = kit::StatusOverlay::shared();
    for (const auto& c : cases) {
        service.answer("/question/latest2", c.answer);
        if (c.nextPage)
            askNextPage();
        else
            UIScrollView::dd_beginPullToRefresh(*home->tableView());
        // Each failure shows its text with an error mark, turns paging off, leaves refresh idle
        // and keeps the three rows shown and stored.
        ASSERT_TRUE(waitFor([&] { return overlay.isVisible() && overlay.text() == c.text; })) << c.name;
        EXPECT_EQ(overlay.mark(), kit::StatusOverlay::Mark::Error) << c.name;
        EXPECT_FALSE(footer()->enabled()) << c.name;
        EXPECT_EQ(refreshState(), kit::PullToRefreshState::Idle) << c.name;
        EXPECT_EQ(rows(), 3) << c.name;
        EXPECT_EQ(TLModel::unarchive<DDHomeModel>(*stored())->list.size(), 3u) << c.name;

        // A successful refresh turns paging back on before the next case; settling clears leftover
        // work.
        service.answerJSON("/question/latest2", firstPageJSON());
        UIScrollView::dd_beginPullToRefresh(*home->tableView());
        ASSERT_TRUE(waitFor([&] { return footer()->enabled(); })) << c.name;
        settle();
    }
}

TEST_F(HomeFeedTest, APageAskedBeforeARefreshIsDroppedWhenTheRefreshComes)
{
    openWithFirstPage();
    FakeAnswer held;
    held.mode = FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/latest2", held);
    // The page request stays unanswered.
    askNextPage();

    // The refresh is answered at once with two new questions.
    service.answerJSON("/question/latest2", feedJSON(questionsJSON(10, 2)));
    UIScrollView::dd_beginPullToRefresh(*home->tableView());
    ASSERT_TRUE(waitFor([&] { return rows() == 2; }));

    // The held page runs out of time on the screen's clock: the refreshed feed neither hears of it
    // nor stops paging for it.
    kit::testing::advance(120);
    kit::testing::runUntilIdle();
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
    EXPECT_TRUE(footer()->enabled());
    EXPECT_EQ(ids(), (std::vector<std::string>{"30010", "30011"}));
}

TEST_F(HomeFeedTest, APageAskedWhileARefreshIsOutWaitsForTheRefreshedFeed)
{
    openWithFirstPage();
    // The refresh answer is set but held, so its request stays out until released.
    service.answerJSON("/question/latest2", feedJSON(questionsJSON(10, 2)));
    service.hold("/question/latest2");
    UIScrollView::dd_beginPullToRefresh(*home->tableView());
    // The second request is the refresh; the first was the opening page.
    ASSERT_TRUE(waitFor([&] { return feedRequests().size() == 2; }));

    // The page after the feed the refresh is about to replace.
    home->loadDataWithLastObject(home->model()->list.back());
    kit::testing::runUntilIdle();
    // Releasing lets the refresh answer and replace the rows.
    service.release("/question/latest2");
    ASSERT_TRUE(waitFor([&] { return rows() == 2 && footer()->enabled(); }));
    service.release("/question/latest2"); // that page, had it gone

    service.answerJSON("/question/latest2", feedJSON(questionsJSON(20, 1)));
    askNextPage();
    // Waits until every feed request has been answered and the new page appended.
    ASSERT_TRUE(waitFor([&] { return service.answered("/question/latest2") == feedRequests().size() && rows() > 2; }));
    std::vector<std::optional<std::string>> cursors;
    for (const auto& request : feedRequests())
        cursors.push_back(request.field("precreatetime"));
    // Only three requests went out: the first page, the refresh and the later page, whose cursor
    // is question 11's time 1700000000 - 11. The page asked during the refresh never went out.
    EXPECT_EQ(cursors, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "1699999989"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"30010", "30011", "30020"}));
}

TEST_F(HomeFeedTest, ADamagedStoredFeedStartsEmpty)
{
    // Raw bytes, an array, a string list, and an item with a wrong-typed flag plus an array
    // has_crops.
    const kit::Value damaged[] = {
        "\x01\x02 not an archive \xff",
        kit::Value::array({1, 2, 3}),
        {{"list", "many"}},
        {{"list", {{{"item_type", 1}, {"good", "perhaps"}}}}, {"has_crops", {1, 2}}},
    };
    for (const auto& value : damaged) {
        kit::UserDefaults::standard().set("homeListModle", value);
        auto screen = std::make_shared<TLHomeController>();
        // The replace handler lets invalid bytes print in the failure message.
        EXPECT_TRUE(screen->model()->list.empty()) << value.dump(-1, ' ', false, kit::Value::error_handler_t::replace);
    }
}

TEST_F(HomeFeedTest, TheStoredFeedIsTheFeedAsItWasSet)
{
    open();
    auto model = TLModel::modelOfClass<DDHomeModel>(kit::Value::parse(firstPageJSON()));
    ASSERT_NE(model, nullptr);
    home->setModel(model);
    // Changed on the main thread while the write may still be on its way.
    model->list.clear();
    auto record = stored();
    ASSERT_TRUE(record);
    // The stored record still holds the three items the model had when set.
    EXPECT_EQ(TLModel::unarchive<DDHomeModel>(*record)->list.size(), 3u);
}

TEST_F(HomeFeedTest, TheHeaderLeadsToTheCropPickerWhileTheUserFollowsNoCrop)
{
    // The header shows only while a signed-in user follows no crop, and signing out keeps whatever
    // header was last shown.
    openWithFirstPage();
    auto& table = *home->tableView();
    EXPECT_EQ(table.tableHeaderView(), nullptr) << "nobody signed in yet";

    struct Step {
        const char* name;
        std::function<void()> change;
        bool header;
    } steps[] = {
        {"signed in without crops", [] { signInFollowing(kit::Value::array()); }, true},
        {"signed out", [] { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }, true},
        {"a crop followed",
            [] {
                signInFollowing({{{"key", "3"}, {"name", "水稻"}}});
            },
            false},
        {"signed out again", [] { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }, false},
    };
    for (const auto& step : steps) {
        step.change();
        kit::testing::runUntilIdle();
        EXPECT_EQ(table.tableHeaderView(), step.header ? home->followCropView().get() : nullptr) << step.name;
    }

    signInFollowing(kit::Value::array());
    kit::testing::runUntilIdle();
    auto prompt = kit::testing::findViewByText(*window, "您还没有关注任何作物, 请点击去关注");
    ASSERT_NE(prompt, nullptr);
    // The prompt header is 49 high; tapping its text pushes the crop picker.
    EXPECT_EQ(home->followCropView()->frame().height(), 49);
    kit::testing::tap(*prompt);
    settle();
    auto* picker = dynamic_cast<DDFollowCropController*>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->title(), "关注作物");
}

TEST_F(HomeFeedTest, ARowTapOpensTheQuestionOrTheActivity)
{
    openWithFirstPage();
    struct Case {
        const char* text;
        std::function<void(kit::ViewController*)> check;
    } cases[] = {
        {"问题1",
            [](kit::ViewController* top) {
                auto* detail = dynamic_cast<DDQbController*>(top);
                ASSERT_NE(detail, nullptr);
                // The question id is compared as a string value.
                EXPECT_EQ(detail->qid(), kit::Value("30001"));
            }},
        {"春耕备耕专家直播",
            [this](kit::ViewController* top) {
                auto* page = dynamic_cast<DDActivityWebViewController*>(top);
                ASSERT_NE(page, nullptr);
                // The web page gets the tapped activity model itself, plus its URL and title.
                EXPECT_EQ(page->activityModel(), home->model()->list[2]);
                EXPECT_EQ(page->title(), "活动");
                EXPECT_EQ(page->url(), "http://web.example/h5/7001");
            }},
    };
    for (const auto& c : cases) {
        auto row = kit::testing::findViewByText(*window, c.text);
        ASSERT_NE(row, nullptr) << c.text;
        kit::testing::tap(*row);
        settle();
        c.check(stack->topViewController());
        // Popping without animation and settling lets the next case find its row on the home
        // screen.
        stack->popToRootViewController(false);
        settle();
    }
    EXPECT_EQ(stack->topViewController(), home.get());
}

} // namespace homefeed
