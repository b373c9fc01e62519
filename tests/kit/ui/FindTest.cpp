/*
 * Checks the view-finding helpers (by accessibility identifier, by type, by shown text and across
 * every window on screen) and the isVisible predicate, all against a small window, panel and child
 * tree. Each case builds a fresh Screenful, changes one thing and asks the same questions. By
 * default a view counts only if something of it can actually be seen: not hidden, not at zero
 * alpha, inside the window, not clipped away and not under an opaque view drawn over it.
 * Visibility::Unhidden checks only hidden and alpha, and Visibility::Any finds everything in the
 * tree.
 */
#include "kit/ui/Find.h"

#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// An empty View subtype, so that searches by type can tell the fixture's child and later additions
// from plain views.
struct Marked : View {
    using View::View;
};

// A window with a panel holding one named child.
struct Screenful {
    // The window is 320 x 480 points, and everything below is placed against that size.
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    // The panel sits 100 points down the window, so its 200-point height spans window y 100 to
    // 300.
    std::shared_ptr<View> panel = std::make_shared<View>(Rect{0, 100, 320, 200});
    // In window coordinates the child covers x 10 to 60 and y 110 to 160.
    std::shared_ptr<Marked> child = std::make_shared<Marked>(Rect{10, 10, 50, 50});
    Screenful()
    {
        child->setAccessibilityIdentifier("child");
        panel->addSubview(child);
        window->addSubview(panel);
        // The window is made key and visible only after the tree is built, so that it counts as
        // shown on screen.
        window->makeKeyAndVisible();
    }
};

// A view filled with fully opaque white; only a background alpha of 1 lets it hide what lies under
// it, as the translucent case below shows.
std::shared_ptr<View> opaque(Rect frame)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor({1, 1, 1, 1});
    return view;
}

} // namespace

TEST(Find, OnlyWhatShowsUnlessAskedOtherwise)
{
    // One way of changing the fixture, with what each search is expected to say afterwards.
    struct Case {
        const char* name;
        // Applied to a freshly built Screenful, never to one that an earlier case has already
        // changed.
        void (*change)(Screenful&);
        bool visible;
        bool unhidden; // not hidden nor transparent, though perhaps out of sight
    };
    const Case cases[] = {
        {"plain", [](Screenful&) {}, true, true},
        {"hidden", [](Screenful& s) { s.child->setHidden(true); }, false, false},
        {"parent hidden", [](Screenful& s) { s.panel->setHidden(true); }, false, false},
        {"alpha 0", [](Screenful& s) { s.child->setAlpha(0); }, false, false},
        {"parent alpha 0", [](Screenful& s) { s.panel->setAlpha(0); }, false, false},
        {"low alpha still shows", [](Screenful& s) { s.child->setAlpha(0.05); }, true, true},
        {"below the window",
            [](Screenful& s) {
                // The panel now starts at y 500, past the window's 480-point height, so the child
                // is out of sight but still unhidden.
                s.panel->setFrame({0, 500, 320, 200});
            },
            false, true},
        {"half in the window",
            [](Screenful& s) {
                // At x -30 the child covers window x -20 to 30, so half of it lies inside the
                // window, and that is enough to count as visible.
                s.panel->setFrame({-30, 0, 320, 200});
            },
            true, true},
        {"clipped away by its parent",
            [](Screenful& s) {
                s.panel->setClipsToBounds(true);
                // At x 330 the child lies past the clipping panel's 320-point width, so none of it
                // is drawn.
                s.child->setFrame({330, 10, 50, 50});
            },
            false, true},
        {"outside an unclipped parent",
            [](Screenful& s) {
                // The child now spans panel y 250 to 300, beyond the panel's 200-point height; the
                // panel does not clip, and in the window it lies at y 350 to 400, still inside
                // 480.
                s.child->setFrame({10, 250, 50, 50});
            },
            true, true},
        {"covered by a sibling still shows",
            [](Screenful& s) {
                // This covering view has no background colour, so it hides nothing.
                s.window->addSubview(std::make_shared<View>(Rect{0, 0, 320, 480}));
            },
            true, true},
        // A screen pushed over another: the one behind cannot be seen, though it is in the window.
        {"under an opaque screen over its parent",
            [](Screenful& s) {
                // It is added last, so it is drawn over the whole panel.
                s.window->addSubview(opaque({0, 0, 320, 480}));
            },
            false, true},
        {"under an opaque sibling",
            [](Screenful& s) {
                // Added after the child, it covers the panel's 0 to 100 square, which includes the
                // child's 10 to 60.
                s.panel->addSubview(opaque({0, 0, 100, 100}));
            },
            false, true},
        {"under an opaque view over all that shows of it",
            [](Screenful& s) {
                s.panel->setClipsToBounds(true);
                // With clipping on, only child x 0 to 30 of the panel shows, because the child
                // spans -20 to 30.
                s.child->setFrame({-20, 10, 50, 50});
                // This view covers exactly that visible 0 to 30 strip, so nothing of the child can
                // be seen.
                s.panel->addSubview(opaque({0, 0, 30, 100}));
            },
            false, true},
        {"drawn in front by its depth",
            [](Screenful& s) {
                // At index 0 the cover would be drawn behind the child anyway; the child's
                // zPosition of 1 keeps it in front.
                s.panel->insertSubview(opaque({0, 0, 100, 100}), 0);
                s.child->setZPosition(1);
            },
            true, true},
        {"under a view drawn in front by its depth",
            [](Screenful& s) {
                auto cover = opaque({0, 0, 100, 100});
                // A zPosition of 1 draws the cover over the child even though it sits first among
                // the subviews.
                cover->setZPosition(1);
                s.panel->insertSubview(cover, 0);
            },
            false, true},
        {"half under an opaque screen",
            [](Screenful& s) {
                // The cover starts at window x 35, so the child's strip from x 10 to 35 still
                // shows.
                s.window->addSubview(opaque({35, 0, 320, 480}));
            },
            true, true},
        {"behind an opaque view",
            [](Screenful& s) {
                // Inserted at index 0 with no depth, it is drawn before the child and so sits
                // behind it.
                s.panel->insertSubview(opaque({0, 0, 100, 100}), 0);
            },
            true, true},
        {"under a translucent screen",
            [](Screenful& s) {
                auto cover = opaque({0, 0, 320, 480});
                // A background at half alpha is not opaque, so the child still counts as seen.
                cover->setBackgroundColor({1, 1, 1, 0.5});
                s.window->addSubview(cover);
            },
            true, true},
        {"under a screen fading in",
            [](Screenful& s) {
                auto cover = opaque({0, 0, 320, 480});
                // A view alpha below 1 makes even an opaque background see-through.
                cover->setAlpha(0.5);
                s.window->addSubview(cover);
            },
            true, true},
        {"under a hidden screen",
            [](Screenful& s) {
                auto cover = opaque({0, 0, 320, 480});
                // A hidden cover is not drawn, so it hides nothing.
                cover->setHidden(true);
                s.window->addSubview(cover);
            },
            true, true},
    };
    for (const auto& c : cases) {
        Screenful s;
        c.change(s);
        // Default visibility: the child is found exactly when isVisible agrees that it can be
        // seen.
        EXPECT_EQ(findViewByName(*s.window, "child") == s.child, c.visible) << c.name;
        EXPECT_EQ(isVisible(*s.child), c.visible) << c.name;
        // Unhidden ignores position, clipping and covers; only hiding and zero alpha count.
        EXPECT_EQ(findViewByName(*s.window, "child", Visibility::Unhidden) == s.child, c.unhidden) << c.name;
        // Any finds the child in every case.
        EXPECT_EQ(findViewByName(*s.window, "child", Visibility::Any), s.child) << c.name;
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
    // The default search leaves out the hidden view and returns matches depth first: the child,
    // then its own subview, second.
    EXPECT_EQ(findViews<Marked>(*s.window), (std::vector<std::shared_ptr<Marked>>{s.child, second}));
    // With Any, the hidden view is counted as well, making three.
    EXPECT_EQ(findViews<Marked>(*s.window, Visibility::Any).size(), 3u);
    // findView returns the first match within the subtree it is given.
    EXPECT_EQ(findView<Marked>(*s.panel), s.child);
    // Only the given view's subtree is searched, so the window above the panel is not found.
    EXPECT_EQ(findView<Window>(*s.panel), nullptr);
    // A name that nothing carries gives nullptr.
    EXPECT_EQ(findViewByName(*s.window, "nobody"), nullptr);
}

TEST(Find, ByTheTextALabelShows)
{
    Screenful s;
    auto label = std::make_shared<Label>(Rect{0, 70, 100, 20});
    // At y 70 the label sits within the panel's 200-point height, so it shows.
    label->setText("加载中...");
    s.panel->addSubview(label);
    auto hidden = std::make_shared<Label>(Rect{0, 0, 100, 20});
    hidden->setText("退出登录");
    hidden->setHidden(true);
    s.panel->addSubview(hidden);

    EXPECT_EQ(findViewByText(*s.window, "加载中..."), label);
    // The text must match whole; a prefix of it does not find the label.
    EXPECT_EQ(findViewByText(*s.window, "加载中"), nullptr); // whole texts only
    // A hidden label is skipped unless Visibility::Any is asked for.
    EXPECT_EQ(findViewByText(*s.window, "退出登录"), nullptr);
    EXPECT_EQ(findViewByText(*s.window, "退出登录", Visibility::Any), hidden);

    // A view drawn by other means shows its accessibility label; a label's own text wins over it.
    auto page = std::make_shared<View>(Rect{0, 100, 100, 100});
    s.panel->addSubview(page);
    page->setAccessibilityLabel("商城");
    // A plain view has no text of its own, so its accessibility label is matched as its text.
    EXPECT_EQ(findViewByText(*s.window, "商城"), page);
    label->setAccessibilityLabel("spinner");
    // The label's text, not its accessibility label, is what it is found by.
    EXPECT_EQ(findViewByText(*s.window, "spinner"), nullptr);

    // So does a button without a title; a title wins.
    auto pictured = std::make_shared<Button>(ButtonType::Custom, Rect{0, 200, 100, 40});
    // A custom button with no title is matched by its accessibility label.
    s.panel->addSubview(pictured);
    pictured->setAccessibilityLabel("已关注");
    EXPECT_EQ(findViewByText(*s.window, "已关注"), pictured);
    pictured->setTitle("关注", ControlState::Normal);
    // Once it has a title, the button is found by the title alone, not by its accessibility label.
    EXPECT_EQ(findViewByText(*s.window, "已关注"), nullptr);
    EXPECT_EQ(findViewByText(*s.window, "关注"), pictured);
}

TEST(Find, OnTheScreenTheFrontMostWindowAndThenViewWins)
{
    // Adds a label carrying the same text to the given parent, so that only the drawing order
    // decides which one is found.
    auto labelled = [](View& parent, Rect frame) {
        auto label = std::make_shared<Label>(frame);
        label->setText("确定");
        parent.addSubview(label);
        return label;
    };
    Screenful back;
    auto inPanel = labelled(*back.panel, {0, 0, 100, 20});
    // Only one label with this text exists so far.
    EXPECT_EQ(findTextOnScreen("确定"), inPanel);
    auto inFront = labelled(*back.window, {0, 100, 100, 20}); // added after the panel: drawn over it
    EXPECT_EQ(findTextOnScreen("确定"), inFront);

    // A second shown window, made key later, is in front of the first.
    Screenful front;
    auto onTop = labelled(*front.window, {0, 300, 100, 20});
    // The front-most window's label wins over any label in the window behind.
    EXPECT_EQ(findTextOnScreen("确定"), onTop);
    front.window->setHidden(true);
    // Hiding the front window leaves the back window's front-most match.
    EXPECT_EQ(findTextOnScreen("确定"), inFront);
    // Text that no shown view carries gives nullptr.
    EXPECT_EQ(findTextOnScreen("取消"), nullptr);
}
