/*
 * Tests the refresh helpers of UIScrollView on a 20-row table in a window; the handlers only count
 * calls. The pull-to-refresh header and the load-more footer are found among the table's subviews.
 * The footer asks once the visible bottom passes the content's end, then stays quiet until
 * dd_setLoadMoreEnabled re-arms it. That call takes effect on the next run-loop turn, so the
 * helpers run the loop until idle after it. Switching paging shows or hides the footer and
 * rewrites the table's insets, and the header adds a 60-point top inset while refreshing.
 */
#include "app/Library/Category/UIScrollView+DDRefresh.h"

#include "app/Library/Widget/DDLoadMoreView.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "kit/ui/lists/TableView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Must match the table's default row height, since Rows sets none of its own.
constexpr double rowHeight = 44;
constexpr double tableHeight = 400;

// Rows of the table's default height and a plain cell each.
struct Rows : kit::TableViewDataSource {
    int count = 20;
    int numberOfRowsInSection(kit::TableView&, int) override { return count; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(
        kit::TableView& table, const kit::IndexPath& path) override
    {
        return table.dequeueReusableCellWithIdentifier("Cell", path);
    }
};

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A manual clock lets advance and runUntilIdle decide when timed work and animations run.
        kit::RunLoop::main().useManualClock(1'700'000'000);
        table->registerClass([] { return std::make_shared<kit::TableViewCell>(); }, "Cell");
        table->setDataSource(rows);
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        // Lets the first load and layout finish before a test installs anything.
        kit::testing::runUntilIdle();
    }

    // A list as the app's lists are: the first page on a pull, the next one at the end.
    void installBoth()
    {
        UIScrollView::dd_addPullToRefreshWithHandler(*table, [this](kit::ScrollView&) { ++refreshes; });
        UIScrollView::dd_addLoadMoreWithHandler(*table, [this](kit::ScrollView&) { ++pagesAsked; });
    }

    // Runs the loop after the call because the footer only changes state on the next turn.
    void setLoadMore(bool enabled)
    {
        UIScrollView::dd_setLoadMoreEnabled(*table, enabled);
        kit::testing::runUntilIdle();
    }

    void scrollTo(double y) { table->setContentOffset({0, y}); }

    // Returns the single load-more footer, failing the test if a second is found; null when none
    // is installed.
    std::shared_ptr<DDLoadMoreView> footer() const
    {
        std::shared_ptr<DDLoadMoreView> found;
        for (const auto& subview : table->subviews())
            if (auto footer = std::dynamic_pointer_cast<DDLoadMoreView>(subview)) {
                EXPECT_FALSE(found) << "a second footer";
                found = footer;
            }
        return found;
    }

    std::shared_ptr<kit::PullToRefreshView> header() const
    {
        for (const auto& subview : table->subviews())
            if (auto header = std::dynamic_pointer_cast<kit::PullToRefreshView>(subview))
                return header;
        return nullptr;
    }

    // Offset at which the visible bottom meets the content end, ignoring insets: 20 × 44 − 400 =
    // 480 for the default rows.
    double contentEnd() const { return rows->count * rowHeight - tableHeight; }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::TableView> table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 375, tableHeight});
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    int refreshes = 0;
    int pagesAsked = 0;
};

} // namespace

TEST_F(RefreshTest, NextPageIsAskedOnlyWhenTheVisibleBottomPassesTheContentEnd)
{
    installBoth();
    setLoadMore(true);
    struct Case {
        const char* name;
        double offset;
        int asked;
    };
    const Case cases[] = {
        {"at the top", 0, 0},
        {"pulled down", -30, 0},
        {"above the end", contentEnd() - 1, 0},
        {"bottom exactly at the end", contentEnd(), 0},
        {"one point past the end", contentEnd() + 1, 1},
        {"far past the end", contentEnd() + 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a re-armed footer scrolled away from the end, so an earlier
        // trigger cannot keep it quiet. One point past the end, an offset of 481 puts the visible
        // bottom at 881, beyond 880.
        pagesAsked = 0;
        scrollTo(100);
        setLoadMore(true);
        scrollTo(c.offset);
        EXPECT_EQ(pagesAsked, c.asked);
        // The footer shows loading exactly when it asked.
        EXPECT_EQ(footer()->loading(), c.asked > 0);
    }
}

TEST_F(RefreshTest, ShortListAsksAtTheFirstDragUpwards)
{
    // Three rows make 132 points, less than the table, so no scroll reaches the end; bouncing lets
    // a drag move the offset at all.
    rows->count = 3;
    table->reloadData();
    table->setAlwaysBounceVertical(true);
    installBoth();
    setLoadMore(true);
    ASSERT_LT(table->contentSize().height, tableHeight);

    // A 30-point upward drag in five steps asks at once, and after a second the offset springs
    // back to 0.
    kit::testing::swipe(*window, {180, 300}, {180, 270}, 5);
    kit::testing::advance(1);
    EXPECT_EQ(pagesAsked, 1);
    EXPECT_EQ(table->contentOffset().y, 0); // sprang back
}

TEST_F(RefreshTest, TriggeredFooterStaysQuietUntilTheListCallsAgain)
{
    installBoth();
    setLoadMore(true);
    scrollTo(contentEnd() + 1);
    ASSERT_EQ(pagesAsked, 1);

    // Leaving the end and coming back does not ask again while the footer is loading.
    scrollTo(100);
    scrollTo(contentEnd() + 40);
    EXPECT_EQ(pagesAsked, 1);

    // The call takes effect on the next turn: scrolling in this one still meets the loading footer.
    UIScrollView::dd_setLoadMoreEnabled(*table, true);
    scrollTo(contentEnd() + 10);
    EXPECT_EQ(pagesAsked, 1);
    kit::testing::runUntilIdle();
    EXPECT_FALSE(footer()->loading());
    scrollTo(contentEnd() + 20);
    EXPECT_EQ(pagesAsked, 2);

    // Re-arming with NO ends paging: nothing more is asked however far the list goes.
    setLoadMore(false);
    EXPECT_FALSE(footer()->loading());
    scrollTo(100);
    scrollTo(contentEnd() + 100);
    EXPECT_EQ(pagesAsked, 2);
}

TEST_F(RefreshTest, SwitchingPagingShowsTheFooterAndReplacesEveryInset)
{
    installBoth();
    // Installing alone leaves the footer hidden, 60 tall and as wide as the table.
    auto installed = footer();
    ASSERT_TRUE(installed);
    EXPECT_TRUE(installed->isHidden());
    EXPECT_EQ(installed->frame().height(), 60);
    EXPECT_EQ(installed->frame().width(), 375);

    struct Step {
        bool enabled;
        kit::EdgeInsets before;
        kit::EdgeInsets after;
    };
    // Whatever the insets were, enabling sets them to 60 at the bottom only and disabling sets
    // them to zero, so top and side insets are lost both ways.
    const Step steps[] = {
        {true, {60, 0, 0, 0}, {0, 0, 60, 0}},
        {false, {60, 5, 60, 5}, {0, 0, 0, 0}},
        {true, {0, 0, 0, 0}, {0, 0, 60, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.enabled);
        table->setContentInset(step.before);
        setLoadMore(step.enabled);
        EXPECT_EQ(table->contentInset(), step.after);
        EXPECT_EQ(installed->isHidden(), !step.enabled);
        // The indicator spins whenever paging is on, not only while a page is asked.
        EXPECT_EQ(installed->indicatorView()->isAnimating(), step.enabled);
    }
}

TEST_F(RefreshTest, EnabledFooterFollowsTheEndOfTheContent)
{
    installBoth();
    setLoadMore(true);
    // Enabling places the footer at the content end, 20 × 44 = 880. A reload to 25 rows moves it
    // to 1100, and once disabled it stays there while the content grows to 30 rows.
    EXPECT_EQ(footer()->frame().minY(), 20 * rowHeight); // rows loaded before paging was switched on
    rows->count = 25;
    table->reloadData();
    EXPECT_EQ(footer()->frame().minY(), 25 * rowHeight);

    setLoadMore(false);
    rows->count = 30;
    table->reloadData();
    EXPECT_EQ(footer()->frame().minY(), 25 * rowHeight);
}

TEST_F(RefreshTest, InstallingAgainReplacesTheEarlierOnes)
{
    installBoth();
    // Counts taken before the replacements; the new handlers do nothing, so a trigger through them
    // leaves these unchanged.
    int earlierPages = pagesAsked, earlierRefreshes = refreshes;
    UIScrollView::dd_addLoadMoreWithHandler(*table, [](kit::ScrollView&) {});
    UIScrollView::dd_addPullToRefreshWithHandler(*table, [](kit::ScrollView&) {});
    int headers = 0;
    for (const auto& subview : table->subviews())
        headers += bool(std::dynamic_pointer_cast<kit::PullToRefreshView>(subview));
    // One header only: the later install replaces the first rather than adding a second, and
    // footer() flags a second footer.
    EXPECT_EQ(headers, 1);
    ASSERT_TRUE(footer());

    setLoadMore(true);
    scrollTo(contentEnd() + 1);
    UIScrollView::dd_beginPullToRefresh(*table);
    EXPECT_EQ(pagesAsked, earlierPages);
    EXPECT_EQ(refreshes, earlierRefreshes);
    // The new footer still enters loading even though its handler counts nothing.
    EXPECT_TRUE(footer()->loading());
}

TEST_F(RefreshTest, CallsWithoutAFooterOrOnAnIdleHeaderChangeNothing)
{
    const kit::EdgeInsets insets{10, 0, 20, 0};
    table->setContentInset(insets);
    // With nothing installed, switching paging off and ending a refresh leave the insets as set.
    UIScrollView::dd_setLoadMoreEnabled(*table, false);
    UIScrollView::dd_endPullToRefresh(*table);
    kit::testing::runUntilIdle();
    EXPECT_EQ(table->contentInset(), insets);

    UIScrollView::dd_addPullToRefreshWithHandler(*table, [this](kit::ScrollView&) { ++refreshes; });
    // An idle header ignores the end call and fires nothing.
    UIScrollView::dd_endPullToRefresh(*table);
    EXPECT_EQ(table->contentInset(), insets);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RefreshTest, BeginRefreshesOnceOnlyFromAnEnabledIdleHeader)
{
    installBoth();
    // Begin fires the handler at once, enters refreshing and scrolls the 60-point header into
    // view.
    UIScrollView::dd_beginPullToRefresh(*table);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(header()->state(), kit::PullToRefreshState::Refreshing);
    EXPECT_EQ(table->contentInset().top, 60);
    EXPECT_EQ(table->contentOffset().y, -60);

    // A second begin while refreshing is ignored.
    UIScrollView::dd_beginPullToRefresh(*table);
    EXPECT_EQ(refreshes, 1);

    UIScrollView::dd_endPullToRefresh(*table);
    // Ending animates back, and one second of manual clock lets it finish.
    kit::testing::advance(1);
    EXPECT_EQ(header()->state(), kit::PullToRefreshState::Idle);
    EXPECT_EQ(table->contentInset().top, 0);
    EXPECT_EQ(table->contentOffset().y, 0);

    // A disabled header ignores begin entirely.
    UIScrollView::dd_setPullToRefreshEnabled(*table, false);
    UIScrollView::dd_beginPullToRefresh(*table);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(table->contentInset().top, 0);
}

TEST_F(RefreshTest, PullingPastTheHeaderRefreshesWhenTheFingerLifts)
{
    installBoth();
    struct Case {
        const char* name;
        double pull;
        bool enabled;
        int refreshes;
    };
    // A 40-point pull stays short of the header's height. A 150-point pull goes past it and
    // refreshes on lift, unless the header is disabled.
    const Case cases[] = {
        {"short pull", 40, true, 0},
        {"long pull", 150, true, 1},
        {"long pull on a disabled header", 150, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        refreshes = 0;
        UIScrollView::dd_setPullToRefreshEnabled(*table, c.enabled);
        kit::testing::swipe(*window, {180, 100}, {180, 100 + c.pull}, 10);
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(table->contentInset().top, c.refreshes ? 60 : 0);
        // Ends any refresh and lets it settle so the next case starts idle.
        UIScrollView::dd_endPullToRefresh(*table);
        kit::testing::advance(1);
    }
}

TEST_F(RefreshTest, ListEndingARefreshAndPagingInOneTurnLeavesNoInset)
{
    installBoth();
    setLoadMore(true);
    UIScrollView::dd_beginPullToRefresh(*table);
    // While both are active the table holds the header's 60 on top and the footer's 60 at the
    // bottom.
    ASSERT_EQ(table->contentInset(), (kit::EdgeInsets{60, 0, 60, 0}));

    // A failed page: the list ends the refresh and switches paging off in the same turn.
    UIScrollView::dd_endPullToRefresh(*table);
    UIScrollView::dd_setLoadMoreEnabled(*table, false);
    kit::testing::advance(1);
    // Both removals in one turn must cancel both insets, not leave one behind.
    EXPECT_EQ(table->contentInset(), (kit::EdgeInsets{}));
    EXPECT_EQ(table->contentOffset().y, 0);
}
