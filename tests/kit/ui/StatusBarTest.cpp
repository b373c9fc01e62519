/*
 * Checks which status bar style a screen hierarchy shows and that the window draws the bar in it.
 * A light style draws white ink, the default style draws black ink, and a window without a root
 * controller draws none. inkInBand counts light and dark pixels in the middle of the status bar
 * band of a snapshot, and the tests set grey backgrounds so that either ink would stand out.
 */
#include "kit/foundation/RunLoop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// A screen that asks for a fixed status bar style.
class Styled : public ViewController {
public:
    explicit Styled(StatusBarStyle style) : style_(style) {}
    StatusBarStyle preferredStatusBarStyle() const override { return style_; }

private:
    StatusBarStyle style_;
};

std::shared_ptr<ViewController> light()
{
    return std::make_shared<Styled>(StatusBarStyle::LightContent);
}
std::shared_ptr<ViewController> dark()
{
    return std::make_shared<Styled>(StatusBarStyle::Default);
}

// Pixels of the band's middle third that are near white, and near black.
std::pair<int, int> inkInBand(const Image& picture)
{
    int white = 0, black = 0;
    const int w = picture.pixelWidth();
    // The band's height in pixels: StatusBarHeight points times the picture's scale.
    const int h = int(StatusBarHeight * picture.scale());
    for (int y = 0; y < h; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x) {
            Pixel p = picture.pixel(x, y);
            white += p.red > 200 && p.green > 200 && p.blue > 200;
            // Dark pixels count only when mostly opaque, so a see-through pixel is not taken for
            // black ink.
            black += p.red < 50 && p.green < 50 && p.blue < 50 && p.alpha > 200;
        }
    return {white, black};
}

} // namespace

// The screen that shows decides: the top of a stack in the selected tab, or what is presented over all.
TEST(StatusBar, DrawnByTheWindowInTheShownScreensStyle)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ViewController>()> root;
        StatusBarStyle style;
    };
    const Case cases[] = {
        {"plain screen", [] { return dark(); }, StatusBarStyle::Default},
        {"a stack, whatever its top asks", [] { return NavigationController::initWithRootViewController(light()); },
            StatusBarStyle::Default},
        {"selected tab",
            [] {
                auto tabs = std::make_shared<TabBarController>();
                tabs->setViewControllers({dark(), light()});
                // The second tab, the light screen, is the one selected.
                tabs->setSelectedIndex(1);
                return tabs;
            },
            StatusBarStyle::LightContent},
    };
    // A global appearance setting; it is reset after the loop so that other tests see the default.
    NavigationBar::appearance().barTintColor = Color::white(0.5); // so that both inks show on bars too
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<Window>();
        auto root = c.root();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        EXPECT_EQ(statusBarStyleShown(*root), c.style);

        // A grey background lets either white or black ink stand out.
        root->view()->setBackgroundColor(Color::white(0.5));
        auto [white, black] = inkInBand(snapshot(*window));
        if (c.style == StatusBarStyle::LightContent) {
            EXPECT_GT(white, 20);
            EXPECT_EQ(black, 0);
        } else {
            EXPECT_GT(black, 20);
            EXPECT_EQ(white, 0);
        }
    }
    NavigationBar::appearance() = {};
}

TEST(StatusBar, PresentedScreenDecidesAndWindowsWithoutScreensHaveNone)
{
    // The manual clock keeps the presentation below from depending on real time.
    RunLoop::main().useManualClock(1'000'000);
    auto window = std::make_shared<Window>();
    auto root = dark();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The presented screen, not the root, decides the style.
    root->presentViewController(light(), false);
    EXPECT_EQ(statusBarStyleShown(*root), StatusBarStyle::LightContent);

    auto bare = std::make_shared<Window>();
    bare->setBackgroundColor(Color::white(0.5));
    bare->makeKeyAndVisible();
    // A window with no root screen draws no status bar, so neither ink appears in the band.
    EXPECT_EQ(inkInBand(snapshot(*bare)), (std::pair<int, int>{0, 0}));
}
