/*
 * Checks View::hitTest: which view, if any, takes a point given in the root's own coordinates.
 * Views that are hidden, below 0.01 alpha or not enabled for interaction are passed over. Points
 * outside a view's bounds never reach its subviews, even when it does not clip. Front-most drawing
 * order, transforms and bounds origins are all followed, and a subclass can widen pointInside.
 */
#include "kit/ui/View.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// A 100 x 100 root with a 50 x 50 child at (10, 10).
struct Tree {
    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 100, 100});
    std::shared_ptr<View> child = std::make_shared<View>(Rect{10, 10, 50, 50});
    Tree() { root->addSubview(child); }
};

} // namespace

// Point (20, 20) lies in both views, so the result shows whether the child was skipped in favour
// of the root.
TEST(HitTest, FindsTheDeepestViewThatTakesTouches)
{
    struct Case {
        const char* name;
        void (*change)(View& child);
        bool childHit;
    };
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"alpha 0", [](View& v) { v.setAlpha(0); }, false},
        {"alpha just under 0.01", [](View& v) { v.setAlpha(0.009); }, false},
        {"alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true},
        {"interaction off", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        Tree t;
        c.change(*t.child);
        auto hit = t.root->hitTest({20, 20});
        EXPECT_EQ(hit, c.childHit ? t.child : t.root) << c.name;
    }
}

TEST(HitTest, NothingOutsideABoundsIsHitEvenUnclipped)
{
    Tree t;
    // In root coordinates it covers 50 to 100, reaching past the child's right and bottom edge at
    // 60.
    auto overhang = std::make_shared<View>(Rect{40, 40, 50, 50}); // reaches past the child's bounds
    t.child->addSubview(overhang);
    EXPECT_EQ(t.root->hitTest({55, 55}), overhang);
    // Point (75, 75) lies in the overhang but outside the child, so the search never reaches the
    // overhang.
    EXPECT_EQ(t.root->hitTest({75, 75}), t.root);
    // A point at exactly x 100 lies on the right edge of the 100-point root, which counts as
    // outside.
    EXPECT_EQ(t.root->hitTest({100, 50}), nullptr); // right edge is outside
}

TEST(HitTest, FrontMostFirstByDrawingOrder)
{
    Tree t;
    auto front = std::make_shared<View>(Rect{10, 10, 50, 50});
    // Added later, `front` is drawn over the child in the same place.
    t.root->addSubview(front);
    EXPECT_EQ(t.root->hitTest({20, 20}), front);
    t.child->setZPosition(1); // now drawn above `front`
    EXPECT_EQ(t.root->hitTest({20, 20}), t.child);
}

TEST(HitTest, FollowsTransformsAndBoundsOrigin)
{
    Tree t;
    t.child->setTransform(Transform::scale(2, 2)); // covers (-15, -15) to (85, 85)
    EXPECT_EQ(t.root->hitTest({80, 80}), t.child);
    t.child->setTransform({});
    // The root now shows its content from y 100 to 200, which leaves the child at y 10 to 60 out
    // of view.
    t.root->setBounds({0, 100, 100, 100}); // content scrolled: the child is now off the top
    EXPECT_EQ(t.root->hitTest({20, 120}), t.root);
    // Point y 20 lies above the root's bounds, which start at 100, so nothing is hit.
    EXPECT_EQ(t.root->hitTest({20, 20}), nullptr);
}

TEST(HitTest, PointInsideCanBeWidened)
{
    struct Wide : View {
        using View::View;
        // Grows the touch area by 10 points on each side.
        bool pointInside(Point p) const override { return bounds().insetBy(-10, -10).contains(p); }
    };
    Tree t;
    auto wide = std::make_shared<Wide>(Rect{70, 70, 10, 10});
    t.root->addSubview(wide);
    // Widened, `wide` covers root 60 to 90, so point (65, 65) finds it.
    EXPECT_EQ(t.root->hitTest({65, 65}), wide);
}
