// Views outside constraints: autoresizing masks, and hand-set frames that constraint-laid views
// follow.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/Window.h"
#include "tests/kit/ui/LayoutFixtures.h"

#include <gtest/gtest.h>

using namespace kit;
using kit::test::add;

TEST(Autoresizing, MasksShareASuperviewsChangeAmongTheFlexibleParts)
{
    // The superview grows from 200 x 100 to 300 x 150; the child starts at (10, 20, 50, 30), so its
    // right margin is 140 and its bottom margin 50.
    struct Case {
        // The case's label, shown by SCOPED_TRACE when an expectation fails.
        const char* name;
        // An OR of Autoresizing flags set on the child.
        unsigned mask;
        // The child's frame expected after the superview grows.
        Rect frame;
    };
    using A = Autoresizing;
    // The 100-point width gain and 50-point height gain are split among the flexible parts by
    // their current sizes; for example, margins and width of 10 : 50 : 140 share 100 as 5 : 25 :
    // 70, giving x 15 and width 75, and a top margin and height of 20 : 30 share 50 as 20 : 30,
    // giving y 40 and height 60.
    const Case cases[] = {
        {"none", A::None, {10, 20, 50, 30}},
        {"flexible width", A::FlexibleWidth, {10, 20, 150, 30}},
        {"flexible left margin", A::FlexibleLeftMargin, {110, 20, 50, 30}},
        {"flexible right margin", A::FlexibleRightMargin, {10, 20, 50, 30}},
        {"both margins, in proportion 10 : 140", A::FlexibleLeftMargin | A::FlexibleRightMargin,
            {10 + 100.0 * 10 / 150, 20, 50, 30}},
        {"margins and width, 10 : 50 : 140", A::FlexibleLeftMargin | A::FlexibleWidth | A::FlexibleRightMargin,
            {15, 20, 75, 30}},
        {"top margin and height, 20 : 30", A::FlexibleTopMargin | A::FlexibleHeight, {10, 40, 50, 60}},
        {"width and height", A::FlexibleWidth | A::FlexibleHeight, {10, 20, 150, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_shared<View>(Rect{0, 0, 200, 100});
        auto child = add(*parent, Rect{10, 20, 50, 30});
        auto grandchild = add(*child, Rect{0, 0, 50, 30});
        child->setAutoresizingMask(c.mask);
        grandchild->setAutoresizingMask(A::FlexibleWidth | A::FlexibleHeight);
        // The masks are applied as soon as the frame is set; no layout pass runs before the frames
        // are read.
        parent->setFrame({0, 0, 300, 150});
        EXPECT_NEAR(child->frame().minX(), c.frame.minX(), 1e-9);
        EXPECT_NEAR(child->frame().minY(), c.frame.minY(), 1e-9);
        EXPECT_NEAR(child->frame().width(), c.frame.width(), 1e-9);
        EXPECT_NEAR(child->frame().height(), c.frame.height(), 1e-9);
        // The child's own change carries on to its subviews.
        EXPECT_EQ(grandchild->frame().size, c.frame.size);
    }
}

TEST(Autoresizing, AViewUnderConstraintsIgnoresItsMask)
{
    auto parent = std::make_shared<View>(Rect{0, 0, 200, 100});
    auto child = add(*parent, Rect{10, 20, 50, 30});
    child->setAutoresizingMask(Autoresizing::FlexibleWidth);
    makeConstraints(*child, [&](ConstraintMaker& make) {
        // Plain numbers on edges are offsets from the superview.
        make.left().top().equalTo(10);
        make.size().equalTo(Size{40, 40});
    });
    parent->setFrame({0, 0, 300, 150});
    parent->layoutIfNeeded();
    // The constraint frame replaces the 50-point-wide frame, and the 100-point width gain from the
    // mask is not applied.
    EXPECT_EQ(child->frame(), (Rect{10, 10, 40, 40}));
}

TEST(Autoresizing, ConstraintLaidViewsFollowAFrameSetByHand)
{
    auto root = std::make_shared<View>(Rect{0, 0, 375, 667});
    auto fixed = add(*root, Rect{10, 10, 100, 40});
    auto follower = add(*root);
    makeConstraints(*follower, [&](ConstraintMaker& make) {
        make.left().equalTo(fixed->rightAnchor()).offset(5);
        make.centerY().equalTo(fixed);
        make.size().equalTo(Size{20, 20});
    });
    root->layoutIfNeeded();
    // The follower's left is fixed's right 110 plus 5, and its centre y matches fixed's 30, so y
    // is 30 - 10 = 20.
    EXPECT_EQ(follower->frame(), (Rect{115, 20, 20, 20}));

    fixed->setCenter({100, 100}); // a move alone
    root->layoutIfNeeded();
    // The new centre makes fixed span x 50 to 150 and keeps its centre y at 100, so the follower
    // moves to x 155 and y 90.
    EXPECT_EQ(follower->frame(), (Rect{155, 90, 20, 20}));

    fixed->setFrame({0, 0, 60, 10}); // and a new size
    root->layoutIfNeeded();
    // The right edge is now 60 and the centre y 5, giving x 65 and y -5.
    EXPECT_EQ(follower->frame(), (Rect{65, -5, 20, 20}));
    // The layout pass does not overwrite the frame set by hand on the view without constraints.
    EXPECT_EQ(fixed->frame(), (Rect{0, 0, 60, 10}));
}

TEST(Autoresizing, AWindowAppliesChangedConstraintsAtTheEndOfTheTurn)
{
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    auto view = add(*window);
    std::shared_ptr<MadeConstraint> width;
    makeConstraints(*view, [&](ConstraintMaker& make) {
        make.left().top().equalTo(window);
        width = make.width().equalTo(100);
        make.height().equalTo(window).multipliedBy(0.5);
    });
    window->makeKeyAndVisible();
    RunLoop::main().runUntilIdle();
    // The height is half the window's 667 points, 333.5.
    EXPECT_EQ(view->frame(), (Rect{0, 0, 100, 333.5}));

    // The offset sets the width line's constant to 200 rather than adding it to the 100.
    width->offset(200);
    EXPECT_EQ(view->frame().width(), 100); // not before the layout pass
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(view->frame(), (Rect{0, 0, 200, 333.5}));
}
