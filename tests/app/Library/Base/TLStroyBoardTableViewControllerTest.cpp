/*
 * Tests TLStroyBoardTableViewController through a subclass built by a registered storyboard
 * factory. Each time the screen appears, the navigation bar is hidden or shown as the screen asks.
 * A pushed screen hides the bottom bar and gets two left items, while a root screen gets none.
 * Tapped rows don't stay selected, and a failed location lookup hands the block the service's
 * error. The console's dealloc line leaves out the class name for a storyboard screen but names a
 * code-built DDBaseViewController subclass.
 */
#include "app/Library/Base/TLStroyBoardTableViewController.h"

#include "app/Library/Base/DDBaseViewController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "tests/support/ScreenFixture.h"

#include <functional>
#include <optional>
#include <string>

namespace {

class StoryboardTableTest : public ScreenFixture {};

// A settings-like screen from the storyboard: two rows of text.
class TLSampleSettingController : public TLStroyBoardTableViewController {
public:
    void viewDidLoad() override
    {
        TLStroyBoardTableViewController::viewDidLoad();
        tableView()->registerClass([] { return std::make_shared<kit::TableViewCell>(); }, "Cell");
    }
    int numberOfRowsInSection(kit::TableView&, int) override { return 2; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(
        kit::TableView& table, const kit::IndexPath& path) override
    {
        auto cell = table.dequeueReusableCellWithIdentifier("Cell", path);
        cell->textLabel()->setText(path.row == 0 ? "关于我们" : "意见反馈");
        return cell;
    }
};

// Registers the factory anew on each call, capturing the flag, so each instantiation carries the
// requested setting; dynamic_pointer_cast gives null for any other type, which the callers'
// ASSERT_TRUE catches.
std::shared_ptr<TLSampleSettingController> fromStoryboard(bool hideNavigationBar)
{
    kit::Storyboard::registerFactory("Main", "setting", [hideNavigationBar] {
        auto screen = std::make_shared<TLSampleSettingController>();
        screen->setHideNavigationBar(hideNavigationBar);
        return screen;
    });
    return std::dynamic_pointer_cast<TLSampleSettingController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("setting"));
}

} // namespace

TEST_F(StoryboardTableTest, BarFollowsTheScreensOwnWishEachTimeItAppears)
{
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        auto root = std::make_shared<DDBaseViewController>();
        auto nav = kit::NavigationController::initWithRootViewController(root);
        show(nav);
        // The bar is hidden before the push, so with hide false the screen must show it itself
        // rather than inherit the hidden state.
        nav->setNavigationBarHidden(true);
        auto screen = fromStoryboard(hide);
        ASSERT_TRUE(screen);
        nav->pushViewController(screen, false);
        settle();
        EXPECT_EQ(nav->isNavigationBarHidden(), hide);
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
        EXPECT_EQ(screen->navigationItem().leftBarButtonItems().size(), 2u); // the way back

        // The bar is flipped before a cover screen is pushed, so popping back checks that the
        // screen applies its wish again on reappearing.
        nav->setNavigationBarHidden(!hide);
        auto cover = std::make_shared<DDBaseViewController>();
        nav->pushViewController(cover, false);
        settle();
        nav->popViewController(false);
        settle();
        EXPECT_EQ(nav->isNavigationBarHidden(), hide);
    }
}

TEST_F(StoryboardTableTest, TappedRowDoesNotStaySelected)
{
    auto screen = fromStoryboard(false);
    auto nav = kit::NavigationController::initWithRootViewController(screen);
    show(nav);
    // As a root with nothing to go back to, the screen gets no left items.
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItems().empty());
    auto row = findOnScreen("意见反馈");
    ASSERT_TRUE(row);
    kit::testing::tap(*row);
    settle();
    EXPECT_EQ(screen->tableView()->indexPathForSelectedRow(), std::nullopt);
    EXPECT_EQ(screen->tableView()->separatorStyle(), kit::TableViewCellSeparatorStyle::None);
}

TEST_F(StoryboardTableTest, FailedLocationHandsOverTheServicesOwnError)
{
    // The device location carries coordinates but fails, and the block must get no coordinate,
    // only the error.
    writeDeviceJson({{"location", {{"lat", 34.75}, {"lon", 113.62}, {"fail", true}}}});
    auto screen = fromStoryboard(false);
    show(screen);
    std::optional<kit::Error> failure;
    bool called = false;
    screen->updateLocationOnceWithBlock([&](std::optional<kit::Coordinate> at, std::optional<kit::Error> error) {
        called = true;
        EXPECT_FALSE(at);
        failure = error;
    });
    settle();
    ASSERT_TRUE(called);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain, kit::kLocationErrorDomain);
    EXPECT_EQ(failure->code, kit::LocationUnknown);
}

namespace {

class TLSampleBaseController : public DDBaseViewController {};

// The console's line for the screen that `make` answers, written when it goes.
std::string releaseLine(const std::function<std::shared_ptr<kit::ViewController>()>& make)
{
    testing::internal::CaptureStderr();
    make()->view();
    const std::string console = testing::internal::GetCapturedStderr();
    const std::size_t at = console.rfind("info: ");
    return at == std::string::npos ? console : console.substr(at, console.find('\n', at) - at);
}

} // namespace

// A table screen from the storyboard writes the bare line; a screen built in code names itself.
TEST_F(StoryboardTableTest, ReleaseLineNamesOnlyAScreenBuiltInCode)
{
    EXPECT_EQ(releaseLine([] { return fromStoryboard(false); }), "info: dealloc");
    EXPECT_EQ(
        releaseLine([] { return std::make_shared<TLSampleBaseController>(); }), "info: TLSampleBaseController dealloc");
}
