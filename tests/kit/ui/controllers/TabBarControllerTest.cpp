/*
 * Tests the tab controller. The Tabs fixture shows a TabBarController of logging screens in a
 * window on a manual clock and clears the shared log. Tests then select tabs by index, by screen
 * or by tapping a slot found by its title, and compare the appearance log, the selected index,
 * which screen's view is mounted, and what the bar shows and draws. Gate, as delegate, records
 * should- and did-select calls and can refuse a selection. Other tests put a NavigationController
 * in a tab to check that pushed screens can hide the bar.
 */
#include "tests/kit/ui/ControllerLog.h"
#include "tests/kit/ui/TestSupport.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;
using kit::test::CallLog;
using kit::test::LoggingController;

namespace {

struct Tabs {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<TabBarController> tabs = std::make_shared<TabBarController>();
    std::vector<std::shared_ptr<LoggingController>> screens;

    explicit Tabs(std::initializer_list<const char*> names)
    {
        RunLoop::main().useManualClock(1'000'000);
        std::vector<std::shared_ptr<ViewController>> list;
        for (auto* name : names) {
            screens.push_back(std::make_shared<LoggingController>(name, log));
            // The tab item's title equals the name; tapSlot finds the slot by it.
            screens.back()->tabBarItem().setTitle(name);
            list.push_back(screens.back());
        }
        tabs->setViewControllers(list);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
        log->clear();
    }
    // A failed ASSERT here returns from tapSlot only, not from the calling test.
    void tapSlot(const std::string& title)
    {
        auto slot = kit::testing::findViewByText(tabs->tabBar(), title);
        ASSERT_TRUE(slot) << title;
        kit::testing::tap(*slot);
    }
};

// Answers as told and writes down what it was asked.
class Gate : public TabBarControllerDelegate {
public:
    // allow is returned from every should-select call. asked lists the calls as "should X" or "did
    // X", X being the tab item's title.
    bool allow = true;
    std::vector<std::string> asked;
    bool shouldSelectViewController(TabBarController&, ViewController& c) override
    {
        asked.push_back("should " + c.tabBarItem().title());
        return allow;
    }
    void didSelectViewController(TabBarController&, ViewController& c) override
    {
        asked.push_back("did " + c.tabBarItem().title());
    }
};

// Builds a 20-by-20 image filled with one colour.
ImagePtr square(Pixel colour)
{
    Image image(20, 20, 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, colour);
    return std::make_shared<Image>(std::move(image));
}

} // namespace

TEST(TabBarController, SwitchingTabsByCodeOrTouch)
{
    struct Case {
        const char* name;
        std::function<void(Tabs&)> select;
    };
    const Case cases[] = {
        {"by index", [](Tabs& t) { t.tabs->setSelectedIndex(1); }},
        {"by screen", [](Tabs& t) { t.tabs->setSelectedViewController(*t.screens[1]); }},
        {"by touch", [](Tabs& t) { t.tapSlot("B"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tabs t({"A", "B", "C"});
        c.select(t);
        // All three ways give the same calls: B loads, then A goes and B comes, each will before
        // its did.
        EXPECT_EQ(*t.log, (CallLog{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        EXPECT_EQ(t.tabs->selectedIndex(), 1u);
        EXPECT_EQ(t.screens[0]->view()->superview(), nullptr);
        EXPECT_EQ(t.screens[1]->view()->superview(), t.tabs->view().get());
        EXPECT_EQ(t.screens[1]->tabBarController(), t.tabs.get());
    }
    Tabs t({"A", "B"});
    // An index past the end makes no calls, and selecting the tab already selected makes none
    // either, so the log stays empty.
    t.tabs->setSelectedIndex(5);
    t.tabs->setSelectedIndex(0);
    EXPECT_EQ(t.tabs->selectedIndex(), 0u);
    EXPECT_TRUE(t.log->empty());
}

// Touches ask the delegate; code does not.
TEST(TabBarController, ShouldSelectGuardsTouchesOnly)
{
    Tabs t({"A", "B", "C"});
    Gate gate;
    t.tabs->setDelegate(&gate);
    // C is refused, so neither the selection nor the log changes; B is allowed and gets should
    // then did.
    gate.allow = false;
    t.tapSlot("C");
    EXPECT_EQ(t.tabs->selectedIndex(), 0u);
    EXPECT_TRUE(t.log->empty());
    gate.allow = true;
    t.tapSlot("B");
    EXPECT_EQ(t.tabs->selectedIndex(), 1u);
    t.tabs->setSelectedIndex(2);
    // setSelectedIndex(2) adds nothing to asked, yet still selects.
    EXPECT_EQ(gate.asked, (std::vector<std::string>{"should C", "should B", "did B"}));
    EXPECT_EQ(t.tabs->selectedIndex(), 2u);
    t.tabs->setDelegate(nullptr);
}

TEST(TabBarController, BarHidesUnderPushedScreensThatAskForIt)
{
    struct Case {
        const char* name;
        bool rootHides;
        std::vector<bool> pushedHide;
        bool shown;
    };
    // The root never hides the bar. A pushed screen that asks hides it, and so does one pushed
    // over such a screen.
    const Case cases[] = {
        {"root only, even if it asks", true, {}, true},
        {"pushed screen that asks", false, {true}, false},
        {"pushed screen that does not", false, {false}, true},
        {"pushed over one that asks", false, {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunLoop::main().useManualClock(1'000'000);
        auto window = std::make_shared<Window>();
        auto root = std::make_shared<ViewController>();
        root->setHidesBottomBarWhenPushed(c.rootHides);
        auto nav = NavigationController::initWithRootViewController(root);
        nav->navigationBar().setTranslucent(false);
        auto tabs = std::make_shared<TabBarController>();
        tabs->setViewControllers({nav, std::make_shared<ViewController>()});
        tabs->tabBar().setTranslucent(false);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        for (bool hides : c.pushedHide) {
            auto pushed = std::make_shared<ViewController>();
            pushed->setHidesBottomBarWhenPushed(hides);
            nav->pushViewController(pushed, false);
        }
        kit::testing::runUntilIdle();
        const Rect screen = window->bounds();
        EXPECT_EQ(tabs->isTabBarShown(), c.shown);
        EXPECT_EQ(tabs->tabBar().isHidden(), !c.shown);
        // With the bar shown, the navigation view stops TabBar::Height short of the bottom; with
        // it hidden, the view fills the screen. The bar's own frame stays at the bottom either
        // way.
        EXPECT_EQ(nav->view()->frame(), (Rect{0, 0, screen.width(), screen.height() - (c.shown ? TabBar::Height : 0)}));
        EXPECT_EQ(tabs->tabBar().frame(), (Rect{0, screen.height() - TabBar::Height, screen.width(), TabBar::Height}));

        nav->popToRootViewController(false);
        kit::testing::runUntilIdle();
        // Back at the root, the bar shows again.
        EXPECT_FALSE(tabs->tabBar().isHidden());
    }
}

TEST(TabBarController, AScreenPushedWithAnimationOverTheHiddenBarSlidesInAtItsFullHeight)
{
    RunLoop::main().useManualClock(1'000'000);
    auto window = std::make_shared<Window>();
    auto nav = NavigationController::initWithRootViewController(std::make_shared<ViewController>());
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({nav});
    tabs->tabBar().setTranslucent(false);
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    kit::testing::runUntilIdle();

    auto pushed = std::make_shared<ViewController>();
    pushed->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(pushed, true);
    // Bottom edge of the pushed view in window coordinates.
    auto bottom = [&] { return pushed->view()->convertRect(pushed->view()->bounds(), nullptr).maxY(); };
    kit::testing::advance(TransitionDuration / 2);
    // Halfway through the push, it already reaches the window's bottom rather than stopping
    // TabBar::Height above it.
    EXPECT_EQ(bottom(), window->bounds().height()) << "slides in at its full height";
    kit::testing::advance(TransitionDuration);
    EXPECT_EQ(bottom(), window->bounds().height());
}

// Views the app puts into the bar stay above the slots however often the slots are made again.
TEST(TabBarController, AppViewsInTheBarStayOnTopAndItemsFollowChanges)
{
    Tabs t({"A", "B"});
    // A view added to the bar directly, not one of the controller's slots.
    auto button = std::make_shared<View>(Rect{0, -7, 38, 38});
    t.tabs->tabBar().addSubview(button);
    // Selecting a tab and renaming an item make the slots change, after which button must still be
    // the last subview.
    t.tabs->setSelectedIndex(1);
    t.screens[0]->tabBarItem().setTitle("首页");
    kit::testing::runUntilIdle();
    EXPECT_EQ(t.tabs->tabBar().subviews().back(), button);
    EXPECT_TRUE(kit::testing::findViewByText(t.tabs->tabBar(), "首页"));
    EXPECT_FALSE(kit::testing::findViewByText(t.tabs->tabBar(), "A"));
    const double slot = t.window->bounds().width() / 2;
    const auto& slots = t.tabs->tabBar().slots();
    ASSERT_EQ(slots.size(), 2u);
    // Two tabs split the width, so the second slot starts halfway across.
    EXPECT_EQ(slots[1]->frame(), (Rect{slot, 0, slot, TabBar::Height}));
}

// Selected slots take the tint or their selected colours and images; titles move by their adjustment.
TEST(TabBarController, ItemsShowTheirStateInTitlesAndImages)
{
    Tabs t({"A", "B"});
    const Color green{0, 1, 0, 1}, grey{0.5, 0.5, 0.5, 1};
    t.tabs->tabBar().setTintColor(Color{1, 0, 0, 1});
    auto& a = t.screens[0]->tabBarItem();
    a.setImage(square(kit::test::bluePixel));
    a.setSelectedImage(
        std::make_shared<Image>(square(kit::test::greenPixel)->withRenderingMode(ImageRenderingMode::AlwaysOriginal)));
    // Green when selected, grey when not.
    a.setTitleTextAttributes({green, Font::systemFont(12)}, true);
    a.setTitleTextAttributes({grey, Font::systemFont(12)}, false);
    a.setTitlePositionAdjustment({0, -2});
    auto& b = t.screens[1]->tabBarItem();
    b.setImage(square(kit::test::bluePixel));
    kit::testing::runUntilIdle();

    auto title = [&](const char* text) {
        return std::dynamic_pointer_cast<Label>(kit::testing::findViewByText(t.tabs->tabBar(), text));
    };
    EXPECT_EQ(title("A")->textColor(), green);
    // B has no title attributes of its own, so its unselected title takes Color::white(0.57).
    EXPECT_EQ(title("B")->textColor(), Color::white(0.57));
    EXPECT_EQ(title("A")->font(), Font::systemFont(12));
    // The -2 adjustment lifts A's title 2 points above B's.
    EXPECT_DOUBLE_EQ(title("A")->frame().maxY(), title("B")->frame().maxY() - 2);

    Image picture = snapshot(t.tabs->tabBar());
    const double slot = t.window->bounds().width() / 2;
    // In the middle of the first slot at y 18, A's selected image keeps its own green, since it
    // draws as AlwaysOriginal and so ignores the tint.
    EXPECT_EQ(kit::test::at(picture, slot / 2, 18), kit::test::greenPixel); // its own selected picture
    Pixel unselected = kit::test::at(picture, slot * 1.5, 18); // blue drawn as grey
    // B's blue image, unselected, is drawn as grey, with equal red and blue.
    EXPECT_EQ(unselected.red, unselected.blue);

    t.tapSlot("B");
    picture = snapshot(t.tabs->tabBar());
    // Once selected, B's image is drawn in the red tint. A's title turns to its grey unselected
    // attributes and B's to the tint.
    EXPECT_EQ(kit::test::at(picture, slot * 1.5, 18), kit::test::redPixel); // the tint
    EXPECT_EQ(title("A")->textColor(), grey);
    EXPECT_EQ(title("B")->textColor(), (Color{1, 0, 0, 1}));
}
