#pragma once
// A paged list screen on a navigation stack in a headless phone, against the fake service: waiting
// for its exchanges, its rows, its load-more footer and the status overlay.
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/Base/DDTableViewController.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"
#include "tests/support/PagedListFixture.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

class ListFixture : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(stack);
    }

    static void signIn(std::int64_t uid)
    {
        DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", uid}}));
    }

    // Pushes the screen and waits until its first page has been asked for and taken in.
    void open(const std::shared_ptr<DDTableViewController>& list, const std::string& path)
    {
        const std::size_t before = service.requests(path).size();
        screen = list;
        stack->pushViewController(list, false);
        kit::testing::runUntilIdle();
        exchange(path, before + 1, [&] { return !screen->showLoading(); });
    }

    // Waits until the count-th request to the path has been sent and its answer taken in, which
    // the screen shows as `taken`.
    void exchange(const std::string& path, std::size_t count, const std::function<bool()>& taken)
    {
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.requests(path).size() >= count; }, tillora::test::kExchangeGuardSeconds))
            << path;
        EXPECT_TRUE(kit::RunLoop::main().runUntil(taken, tillora::test::kExchangeGuardSeconds)) << path;
        kit::testing::runUntilIdle();
    }

    int rows() const { return screen->tableView()->numberOfRowsInSection(0); }

    std::shared_ptr<DDLoadMoreView> footer() const { return tillora::test::loadMoreFooter(*screen->tableView()); }

    // Scrolls past the end of the list, where an enabled footer asks for the next page.
    void scrollToEnd()
    {
        auto& table = *screen->tableView();
        table.setContentOffset({0, std::max(1.0, table.contentSize().height - table.bounds().height() + 100)});
        kit::testing::runUntilIdle();
    }

    void pull()
    {
        UIScrollView::dd_beginPullToRefresh(*screen->tableView());
        kit::testing::runUntilIdle();
    }

    // What the stack shows on top once the push has settled.
    std::shared_ptr<kit::ViewController> pushed()
    {
        settle();
        return stack->viewControllers().back();
    }

    std::shared_ptr<kit::NavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDTableViewController> screen;
};
