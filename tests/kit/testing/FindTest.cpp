/*
 * Checks the test finders, the visibility rule they share, and two helpers of the test loop.
 * findViewByName, findViewByText, findView and findViews search a view's tree in tree order and by
 * default return only views that isVisible accepts; passing Visibility::Any drops that filter.
 * Screenful builds a fresh shown window for each case, with a panel at y 100 holding a child at y
 * 10, so any change made to it stays within one case. The last two tests check that snapshot
 * writes a PNG of a view and that advance drives a manual clock and fires timers.
 */
#include "kit/testing/Find.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Marked adds no behaviour; it is only a distinct type for findView and findViews to match.
struct Marked : View {
    using View::View;
};

// A window with a panel holding one named child.
struct Screenful {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    std::shared_ptr<View> panel = std::make_shared<View>(Rect{0, 100, 320, 200});
    std::shared_ptr<Marked> child = std::make_shared<Marked>(Rect{10, 10, 50, 50});
    Screenful()
    {
        child->setAccessibilityIdentifier("child");
        panel->addSubview(child);
        window->addSubview(panel);
        window->makeKeyAndVisible();
    }
};

} // namespace

// A view shows only when it and every ancestor are not hidden and have alpha above 0, and some
// part of it lies inside the window after clipping by any ancestor that clips. Being covered by a
// sibling does not hide it, and an alpha as low as 0.05 still counts.
TEST(Find, OnlyWhatShowsUnlessAskedOtherwise)
{
    struct Case {
        const char* name;
        void (*change)(Screenful&);
        bool visible;
    };
    const Case cases[] = {
        {"plain", [](Screenful&) {}, true},
        {"hidden", [](Screenful& s) { s.child->setHidden(true); }, false},
        {"parent hidden", [](Screenful& s) { s.panel->setHidden(true); }, false},
        {"alpha 0", [](Screenful& s) { s.child->setAlpha(0); }, false},
        {"parent alpha 0", [](Screenful& s) { s.panel->setAlpha(0); }, false},
        {"low alpha still shows", [](Screenful& s) { s.child->setAlpha(0.05); }, true},
        {"below the window", [](Screenful& s) { s.panel->setFrame({0, 500, 320, 200}); }, false},
        {"half in the window", [](Screenful& s) { s.panel->setFrame({-30, 0, 320, 200}); }, true},
        {"clipped away by its parent",
            [](Screenful& s) {
                s.panel->setClipsToBounds(true);
                // The child at x 330 to 380 lies beyond the 320-wide panel, which now clips, so
                // nothing of it is left.
                s.child->setFrame({330, 10, 50, 50});
            },
            false},
        {"outside an unclipped parent", [](Screenful& s) { s.child->setFrame({10, 250, 50, 50}); }, true},
        {"covered by a sibling still shows",
            [](Screenful& s) { s.window->addSubview(std::make_shared<View>(Rect{0, 0, 320, 480})); }, true},
    };
    for (const auto& c : cases) {
        Screenful s;
        c.change(s);
        // All three checks must agree: the default search, isVisible, and the Any search, which
        // always finds the child.
        EXPECT_EQ(kt::findViewByName(*s.window, "child") == s.child, c.visible) << c.name;
        EXPECT_EQ(kt::isVisible(*s.child), c.visible) << c.name;
        EXPECT_EQ(kt::findViewByName(*s.window, "child", kt::Visibility::Any), s.child) << c.name;
    }
}

TEST(Find, ByTypeInTreeOrder)
{
    Screenful s;
    auto second = std::make_shared<Marked>(Rect{0, 0, 10, 10});
    auto hidden = std::make_shared<Marked>(Rect{0, 0, 10, 10});
    hidden->setHidden(true);
    s.child->addSubview(second);
    s.window->addSubview(hidden);
    // Tree order puts child before second, its own subview; the hidden view counts only with
    // Visibility::Any, which gives 3.
    EXPECT_EQ(kt::findViews<Marked>(*s.window), (std::vector<std::shared_ptr<Marked>>{s.child, second}));
    EXPECT_EQ(kt::findViews<Marked>(*s.window, kt::Visibility::Any).size(), 3u);
    EXPECT_EQ(kt::findView<Marked>(*s.panel), s.child);
    // The search covers only the panel's tree, where no Window is found.
    EXPECT_EQ(kt::findView<Window>(*s.panel), nullptr);
    EXPECT_EQ(kt::findViewByName(*s.window, "nobody"), nullptr);
}

TEST(Find, ByTheTextALabelShows)
{
    Screenful s;
    auto label = std::make_shared<Label>(Rect{0, 70, 100, 20});
    label->setText("加载中...");
    s.panel->addSubview(label);
    auto hidden = std::make_shared<Label>(Rect{0, 0, 100, 20});
    hidden->setText("退出登录");
    hidden->setHidden(true);
    s.panel->addSubview(hidden);

    EXPECT_EQ(kt::findViewByText(*s.window, "加载中..."), label);
    // Text must match whole; a prefix of the label's text finds nothing.
    EXPECT_EQ(kt::findViewByText(*s.window, "加载中"), nullptr); // whole texts only
    EXPECT_EQ(kt::findViewByText(*s.window, "退出登录"), nullptr);
    EXPECT_EQ(kt::findViewByText(*s.window, "退出登录", kt::Visibility::Any), hidden);
}

// A red 20 x 10 view must decode to opaque red at (5, 5), and writing to a path that goes through
// the just-written file as if it were a directory returns false.
TEST(Loop, SnapshotWritesWhatTheViewShows)
{
    auto view = std::make_shared<View>(Rect{0, 0, 20, 10});
    view->setBackgroundColor({1, 0, 0, 1});
    const auto path = std::filesystem::path(std::getenv("TILLORA_HOME")) / "shot.png";
    ASSERT_TRUE(kt::snapshot(*view, path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto image = Image::decode(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(5, 5), (Pixel{255, 0, 0, 255}));
    EXPECT_FALSE(kt::snapshot(*view, (path / "not-a-directory" / "x.png").string()));
}

// advance(0) switches the main loop to a manual clock; a timer due in 2 seconds has not fired at
// 1.9 and fires once when the total reaches 2.0.
TEST(Loop, AdvanceStartsAManualClockAndRunsTimers)
{
    kt::advance(0);
    EXPECT_TRUE(RunLoop::main().hasManualClock());
    int fired = 0;
    RunLoop::main().schedule(2, [&] { ++fired; });
    kt::advance(1.9);
    EXPECT_EQ(fired, 0);
    kt::advance(0.1);
    EXPECT_EQ(fired, 1);
}
