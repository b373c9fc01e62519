/*
 * Tests DDNavigationController's bar: dark and opaque, with white 18-point titles, no hairline and
 * a light status bar, and screens laid out below it. It also checks that a swipe from the left
 * edge pops all but the first screen, and that screens' own drags wait until that swipe fails.
 * Stack builds a window showing a navigation stack of the given depth on a manual clock, each
 * screen with its own back item.
 */
#include "app/Library/DDNavigationController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace {

// A screen with its own back item in place of the bar's, as every screen of the app has.
std::shared_ptr<kit::ViewController> screen(const std::string& title)
{
    auto s = std::make_shared<kit::ViewController>();
    s->setTitle(title);
    s->navigationItem().setLeftBarButtonItems(
        {kit::BarButtonItem::fixedSpace(-5), kit::BarButtonItem::withTitle("返回", [](kit::BarButtonItem&) {})});
    return s;
}

struct Stack {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<DDNavigationController> nav;

    // Pushes depth − 1 screens after the root without animation, then runs the loop so layout
    // settles.
    explicit Stack(int depth)
    {
        kit::RunLoop::main().useManualClock(1'000'000);
        nav = DDNavigationController::initWithRootViewController(screen("问答"));
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        for (int i = 1; i < depth; ++i)
            nav->pushViewController(screen("第" + std::to_string(i + 1) + "页"), false);
        kit::testing::runUntilIdle();
    }
};

kit::Pixel pixel(kit::Color c)
{
    // Rounds each 0–1 component to a byte: 1.0 gives 255 and 0.5 gives 128.
    auto byte = [](double v) { return std::uint8_t(v * 255 + 0.5); };
    return {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)};
}

} // namespace

// Dark and opaque in every stack, no hairline under it, white titles of 18 points; the screens
// start below it and the status bar over it is light.
TEST(DDNavigationController, DarkOpaqueBarWithoutHairline)
{
    Stack s(1);
    auto& bar = s.nav->navigationBar();
    EXPECT_FALSE(bar.isTranslucent());
    EXPECT_EQ(bar.titleLabel().textColor(), (kit::Color{1, 1, 1, 1}));
    EXPECT_EQ(bar.titleLabel().font(), kit::Font::systemFont(18));
    EXPECT_EQ(bar.tintColor(), (kit::Color{1, 1, 1, 1}));
    const kit::Rect window = s.window->bounds();
    // The screen starts at the bar's height and fills the rest of the window.
    EXPECT_EQ(s.nav->topViewController()->view()->frame(),
        (kit::Rect{0, kit::NavigationBar::Height, window.width(), window.height() - kit::NavigationBar::Height}));
    EXPECT_EQ(kit::statusBarStyleShown(*s.nav), kit::StatusBarStyle::LightContent);

    const kit::Image picture = kit::snapshot(bar);
    const kit::Pixel dark = pixel(UIColor::dd_themeBlackColor());
    const double scale = picture.scale();
    // Rows near the top, in the middle and a quarter point above the bar's bottom must all be the
    // dark color, so no hairline is drawn at the bottom edge.
    for (double y : {1.0, 30.0, kit::NavigationBar::Height - 0.25})
        EXPECT_EQ(picture.pixel(int(4 * scale), int(y * scale)), dark) << y;
    const kit::Rect title = bar.titleLabel().frame();
    int white = 0;
    // Counts light pixels inside the title's frame; more than 20 shows the title is drawn in
    // white.
    for (int y = int(title.minY() * scale); y < int(title.maxY() * scale); ++y)
        for (int x = int(title.minX() * scale); x < int(title.maxX() * scale); ++x)
            white += picture.pixel(x, y).red > 200 && picture.pixel(x, y).blue > 200;
    EXPECT_GT(white, 20);
}

TEST(DDNavigationController, SwipeFromTheLeftEdgePopsOnlyOverTheFirstScreen)
{
    struct Case {
        int depth;
        std::size_t after;
    };
    // At depth 1 nothing pops; at depths 2 and 3 one screen goes, leaving 1 and 2.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}}) {
        SCOPED_TRACE(c.depth);
        Stack s(c.depth);
        auto top = s.nav->viewControllers().back();
        kit::testing::swipe(*s.window, {5, 300}, {300, 300});
        // Lets the pop transition finish on the manual clock.
        kit::testing::advance(kit::TransitionDuration);
        EXPECT_EQ(s.nav->viewControllers().size(), c.after);
        // The swiped screen leaves the controller only when it was popped.
        EXPECT_EQ(top->navigationController() != nullptr, c.depth == 1);
        // The revealed screen ends fully in place at x 0.
        EXPECT_EQ(s.nav->topViewController()->view()->frame().minX(), 0);
    }
}

// A screen's own drag waits until the swipe back has failed: from the edge the swipe takes it,
// elsewhere the screen's drag does.
TEST(DDNavigationController, ScreensDragsWaitForTheSwipeBack)
{
    struct Case {
        double from;
        std::size_t depth;
        int drags;
    };
    // From x 5 the swipe back takes the gesture and pops to depth 1 with no drag begun. From x 150
    // the screen's drag begins once and nothing pops.
    for (Case c : {Case{5, 1, 0}, Case{150, 2, 1}}) {
        SCOPED_TRACE(c.from);
        Stack s(2);
        int drags = 0;
        auto drag = std::make_shared<kit::PanGestureRecognizer>(
            [&](kit::GestureRecognizer& g) { drags += g.state() == kit::GestureState::Began; });
        s.nav->topViewController()->view()->addGestureRecognizer(drag);
        kit::testing::swipe(*s.window, {c.from, 300}, {c.from + 250, 300});
        kit::testing::advance(kit::TransitionDuration);
        EXPECT_EQ(drags, c.drags);
        EXPECT_EQ(s.nav->viewControllers().size(), c.depth);
    }
}

TEST(DDNavigationController, PopAnswersTheRemovedScreen)
{
    Stack s(2);
    auto top = s.nav->viewControllers().back();
    EXPECT_EQ(s.nav->popViewController(true), top);
    // With only the root left, pop gives null and keeps the root.
    EXPECT_EQ(s.nav->popViewController(true), nullptr);
}
