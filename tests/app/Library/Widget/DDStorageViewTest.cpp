/*
 * Tests two row containers. DDStorageView lays added views left to right with a gap between
 * neighbours and takes their total width. DDScrollableStorageView puts a gap before every view and
 * after the last one, and wraps the row in a sideways scroll view. box() makes fixed-size views
 * through their own constraints. OnScreen shows a window and pins a view only by its top-left
 * corner, so the view's size comes from its contents. Every change is followed by runUntilIdle
 * before any frame is read.
 */
#include "app/Library/Widget/DDScrollableStorageView.h"
#include "app/Library/Widget/DDStorageView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A box of a fixed size held by its own constraints, as the icons of a row are.
std::shared_ptr<kit::View> box(double width, double height = 20)
{
    auto view = std::make_shared<kit::View>();
    // Only a size constraint is made here, so the container decides where the box goes.
    kit::makeConstraints(*view, [&](kit::ConstraintMaker& make) { make.size().equalTo(kit::Size{width, height}); });
    return view;
}

struct OnScreen {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();

    OnScreen()
    {
        kit::RunLoop::main().useManualClock(1'000'000);
        window->makeKeyAndVisible();
    }

    // Placed by its top left corner only, so its size is its own.
    void place(const std::shared_ptr<kit::View>& view)
    {
        window->addSubview(view);
        kit::makeConstraints(*view, [&](kit::ConstraintMaker& make) {
            // These offsets give the placed view a frame origin of (20, 100).
            make.left().equalTo(window).offset(20);
            make.top().equalTo(window).offset(100);
        });
    }
};

// Collects each view's x origin in its superview's coordinates, in the order given.
std::vector<double> lefts(const std::vector<std::shared_ptr<kit::View>>& views)
{
    std::vector<double> xs;
    for (const auto& view : views)
        xs.push_back(view->frame().origin.x);
    return xs;
}

} // namespace

TEST(DDStorageView, TakesTheWidthOfItsViewsAndGaps)
{
    OnScreen screen;
    auto storage = std::make_shared<DDStorageView>();
    screen.place(storage);
    const std::vector views = {box(30), box(40), box(50)};
    for (const auto& view : views)
        storage->addview(view);
    kit::testing::runUntilIdle();
    // 30 + 40 + 50 and two gaps.
    EXPECT_EQ(storage->frame(), (kit::Rect{20, 100, 140, 20}));
    // With the default gap of 10 the origins are 0, 30 + 10 = 40 and 40 + 40 + 10 = 90, and the
    // width is 90 + 50 = 140.
    EXPECT_EQ(lefts(views), (std::vector<double>{0, 40, 90}));
    EXPECT_EQ(views.back()->frame().origin.x + 50, storage->bounds().size.width);
    EXPECT_EQ(storage->lastView(), views.back().get());

    // A new gap counts from the next view on.
    storage->setSpace(4);
    auto fourth = box(10);
    storage->addview(fourth);
    kit::testing::runUntilIdle();
    EXPECT_EQ(fourth->frame().origin.x, 144);
    EXPECT_EQ(storage->frame().size, (kit::Size{154, 20}));
}

namespace {

struct Scrollable : OnScreen {
    // The constraints below hold the view at 100 by 40, so a wider row has to scroll.
    std::shared_ptr<DDScrollableStorageView> storage = DDScrollableStorageView::initWithFrame({0, 0, 100, 40});
    std::vector<std::shared_ptr<kit::View>> views = {box(30), box(40), box(50)};

    Scrollable()
    {
        window->addSubview(storage);
        kit::makeConstraints(*storage, [&](kit::ConstraintMaker& make) {
            make.left().top().equalTo(window);
            make.size().equalTo(kit::Size{100, 40});
        });
        for (const auto& view : views)
            storage->addview(view);
        kit::testing::runUntilIdle();
    }

    kit::ScrollView& scroller() const
    {
        // The scroll view is found as the wrapper's superview.
        return static_cast<kit::ScrollView&>(*storage->scrollWrapperView()->superview());
    }
};

} // namespace

TEST(DDScrollableStorageView, GapsAroundEveryViewAndScrollsSideways)
{
    Scrollable line;
    // The row spans 10 + 30 + 10 + 40 + 10 + 50 + 10 = 160. The 20-point boxes sit at y = 10 in
    // the 40-point height.
    EXPECT_EQ(line.storage->scrollWrapperView()->frame().size, (kit::Size{160, 40}));
    EXPECT_EQ(line.scroller().contentSize(), (kit::Size{160, 40}));
    EXPECT_EQ(line.scroller().frame(), (kit::Rect{0, 0, 100, 40}));
    EXPECT_EQ(lefts(line.views), (std::vector<double>{10, 50, 100}));
    for (const auto& view : line.views)
        EXPECT_EQ(view->frame().origin.y, 10);
    EXPECT_FALSE(line.scroller().showsHorizontalScrollIndicator());
    EXPECT_FALSE(line.scroller().scrollsToTop());
}

TEST(DDScrollableStorageView, RemovingCloseUpsTheLine)
{
    struct Case {
        const char* what;
        int removed; // -1: a view never added
        std::vector<int> left;
        std::vector<double> xs;
        double width;
    };
    // Removing a view closes the gap behind it. Without the middle view the origins are 10 and 10
    // + 30 + 10 = 50, and the width is 110. Without the first view they are 10 and 60, and the
    // width is 120. A stranger changes nothing.
    const Case cases[] = {
        {"a stranger", -1, {0, 1, 2}, {10, 50, 100}, 160},
        {"the middle view", 1, {0, 2}, {10, 50}, 110},
        {"the first view", 0, {1, 2}, {10, 60}, 120},
        {"the last view", 2, {0, 1}, {10, 50}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scrollable line;
        // A fresh box that was never added stands in for the stranger case.
        auto gone = c.removed < 0 ? box(25) : line.views[std::size_t(c.removed)];
        line.storage->removeView(gone);
        kit::testing::runUntilIdle();
        std::vector<std::shared_ptr<kit::View>> remaining;
        for (int i : c.left)
            remaining.push_back(line.views[std::size_t(i)]);
        EXPECT_EQ(line.storage->viewArray(), remaining);
        EXPECT_EQ(lefts(remaining), c.xs);
        EXPECT_EQ(line.scroller().contentSize().width, c.width);
        EXPECT_EQ(line.storage->lastView(), remaining.back().get());
        if (c.removed >= 0) {
            EXPECT_EQ(gone->superview(), nullptr);
        }
    }
}

// clear takes the views off screen but leaves viewArray listing all three, with lastView null.
// Re-adding two of them places them in the order added, at 10 and 10 + 50 + 10 = 70, with a width
// of 110. viewArray stays the same three with no repeats.
TEST(DDScrollableStorageView, ClearKeepsTheRecordSoViewsComeBackOnce)
{
    Scrollable line;
    line.storage->clear();
    kit::testing::runUntilIdle();
    for (const auto& view : line.views)
        EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(line.storage->viewArray(), line.views);
    EXPECT_EQ(line.storage->lastView(), nullptr);

    line.storage->addview(line.views[2]);
    line.storage->addview(line.views[0]);
    kit::testing::runUntilIdle();
    EXPECT_EQ(line.storage->viewArray(), line.views);
    EXPECT_EQ(lefts({line.views[2], line.views[0]}), (std::vector<double>{10, 70}));
    EXPECT_EQ(line.scroller().contentSize().width, 110);
}
