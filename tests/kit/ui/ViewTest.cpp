/*
 * Checks the basic View rules: frame, bounds and centre staying consistent, transforms changing
 * the reported frame and point conversions, subviews being inserted, reordered, moved and
 * released, and the layout-property defaults. Each test builds its own views as shared_ptr; the
 * ownership tests rely on a superview keeping its subviews alive while a subview's links upward do
 * not keep its superview alive.
 */
#include "kit/ui/View.h"

#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace kit;

namespace {

// Compares per coordinate within 1e-9 rather than with exact equality, since rotations and scales
// go through floating-point trigonometry.
void expectNear(Point a, Point b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

} // namespace

TEST(ViewGeometry, FrameBoundsAndCentreStayInStep)
{
    auto view = std::make_shared<View>(Rect{10, 20, 100, 50});
    EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));
    // The centre is the frame origin plus half the size: (10 + 50, 20 + 25).
    EXPECT_EQ(view->center(), (Point{60, 45}));
    view->setCenter({100, 100});
    // Moving the centre keeps the size, so the origin is (100 - 50, 100 - 25).
    EXPECT_EQ(view->frame(), (Rect{50, 75, 100, 50}));
    view->setBounds({5, 5, 40, 20});
    // New bounds keep the centre at (100, 100), so a 40 x 20 size puts the origin at (80, 90); the
    // bounds origin (5, 5) does not move the frame.
    EXPECT_EQ(view->frame(), (Rect{80, 90, 40, 20}));
    // A bounds origin shifts the content, not the view.
    view->setFrame({0, 0, 40, 20});
    EXPECT_EQ(view->bounds(), (Rect{5, 5, 40, 20}));
}

TEST(ViewGeometry, TransformedFrameIsTheBoundingBox)
{
    auto view = std::make_shared<View>(Rect{0, 0, 100, 50});
    // The rotation turns about the centre (50, 25), so the 100 x 50 box becomes 50 x 100 around
    // that point: minX 50 - 25 = 25, minY 25 - 50 = -25.
    view->setTransform(Transform::rotation(std::numbers::pi / 2));
    Rect f = view->frame();
    EXPECT_NEAR(f.minX(), 25, 1e-9);
    EXPECT_NEAR(f.minY(), -25, 1e-9);
    EXPECT_NEAR(f.width(), 50, 1e-9);
    EXPECT_NEAR(f.height(), 100, 1e-9);
    // Bounds are never rotated; only the frame reports the bounding box.
    EXPECT_EQ(view->bounds().size, (Size{100, 50}));
    // The 2D transform is the layer transform's plane part.
    view->setTransform3D(Transform3D::rotation(std::numbers::pi, 0, 1, 0));
    // A half turn about the y axis flips x, so the plane part has a = cos(pi) = -1, yet the 3D
    // transform is expected not to count as affine.
    EXPECT_NEAR(view->transform().a, -1, 1e-9);
    EXPECT_FALSE(view->transform3D().isAffine());
}

TEST(ViewGeometry, ConvertsPointsThroughBoundsOriginsAndTransforms)
{
    auto root = std::make_shared<View>(Rect{0, 0, 300, 300});
    auto scroller = std::make_shared<View>(Rect{10, 10, 200, 200});
    scroller->setBounds({0, 50, 200, 200}); // scrolled down by 50
    auto child = std::make_shared<View>(Rect{20, 60, 40, 40});
    root->addSubview(scroller);
    scroller->addSubview(child);
    // The child's origin is (20, 60) in the scroller; subtracting the scroller's bounds origin (0,
    // 50) gives (20, 10), and adding its frame origin (10, 10) gives (30, 20) in the root.
    expectNear(child->convertPoint({0, 0}, root.get()), {30, 20});
    expectNear(root->convertPoint({30, 20}, child.get()), {0, 0});
    expectNear(child->convertPointFrom({30, 20}, root.get()), {0, 0});

    // Scaling by 2 about the child's centre (40, 80 in the scroller).
    child->setTransform(Transform::scale(2, 2));
    // The child's bounds centre (20, 20) sits at (40, 80); its corner is (-20, -20) from the
    // centre, doubled to (-40, -40), giving (0, 40).
    expectNear(child->convertPoint({0, 0}, scroller.get()), {0, 40});
    expectNear(scroller->convertPoint({0, 40}, child.get()), {0, 0});
    // The doubled rect spans x 0 to 80 in the scroller, which starts at x 10 in the root.
    Rect r = child->convertRect({0, 0, 40, 40}, root.get());
    EXPECT_NEAR(r.minX(), 10, 1e-9);
    EXPECT_NEAR(r.width(), 80, 1e-9);
}

TEST(ViewGeometry, ConvertsBetweenWindowsThroughTheScreen)
{
    auto first = std::make_shared<Window>(Rect{0, 0, 100, 100});
    auto second = std::make_shared<Window>(Rect{50, 50, 100, 100});
    auto a = std::make_shared<View>(Rect{10, 10, 10, 10});
    first->addSubview(a);
    // The point goes through screen coordinates: (10, 10) on the screen, minus the second window's
    // origin (50, 50).
    expectNear(a->convertPoint({0, 0}, second.get()), {-40, -40});
    // A null view is the view's own window.
    expectNear(a->convertPoint({0, 0}, nullptr), {10, 10});
}

TEST(ViewTree, AddInsertMoveAndReorder)
{
    auto root = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 is the back, so c goes behind a and b.
    root->insertSubview(c, 0);
    EXPECT_EQ(root->subviews(), (std::vector{c, a, b}));
    root->bringSubviewToFront(*c);
    EXPECT_EQ(root->subviews(), (std::vector{a, b, c}));
    root->sendSubviewToBack(*b);
    EXPECT_EQ(root->subviews(), (std::vector{b, a, c}));
    // b is first taken out, leaving a, c, and then placed just above c.
    root->insertSubviewAbove(b, *c);
    EXPECT_EQ(root->subviews(), (std::vector{a, c, b}));
    // After taking b out, the order is a, c, so below a means at the very back.
    root->insertSubviewBelow(b, *a);
    EXPECT_EQ(root->subviews(), (std::vector{b, a, c}));

    // Adding to another superview moves the view.
    auto other = std::make_shared<View>();
    other->addSubview(a);
    EXPECT_EQ(a->superview(), other.get());
    EXPECT_EQ(root->subviews(), (std::vector{b, c}));
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());
}

TEST(ViewTree, RefusesCyclesAndSurvivesLastReferenceRemoval)
{
    auto root = std::make_shared<View>();
    auto child = std::make_shared<View>();
    root->addSubview(child);
    // Both adds are refused: root is already an ancestor of child, and a view cannot be its own
    // subview.
    child->addSubview(root);
    child->addSubview(child);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_TRUE(child->subviews().empty());

    std::weak_ptr<View> weak = child;
    child.reset();
    ASSERT_FALSE(weak.expired()); // the superview owns it
    // Removing the view drops the superview's reference, which was the last one, so the view is
    // destroyed.
    weak.lock()->removeFromSuperview();
    EXPECT_TRUE(weak.expired());
}

TEST(ViewTree, SubviewsOutliveTheirSuperviewWithoutDanglingLinks)
{
    auto window = std::make_shared<Window>();
    auto parent = std::make_shared<View>();
    auto child = std::make_shared<View>();
    window->addSubview(parent);
    parent->addSubview(child);
    EXPECT_EQ(child->window(), window.get());
    // Destroying the window clears the links its subview held to it instead of leaving them
    // dangling.
    window.reset();
    EXPECT_EQ(parent->window(), nullptr);
    EXPECT_EQ(parent->superview(), nullptr);
    // The child does not keep its superview alive, so this reset destroys the parent and clears
    // the child's links.
    parent.reset();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_EQ(child->window(), nullptr);
}

TEST(ViewTree, FindsByTagAndTintsFromAncestors)
{
    auto root = std::make_shared<View>();
    auto mid = std::make_shared<View>();
    auto leaf = std::make_shared<View>();
    root->addSubview(mid);
    mid->addSubview(leaf);
    leaf->setTag(7);
    // The search reaches grandchildren, and a tag no view has gives null.
    EXPECT_EQ(root->viewWithTag(7), leaf.get());
    EXPECT_EQ(root->viewWithTag(8), nullptr);
    // With no tint set on any ancestor, the default tint is used.
    EXPECT_EQ(leaf->tintColor(), (Color{0, 122.0 / 255, 1, 1}));
    mid->setTintColor({1, 0, 0, 1});
    // Setting the tint on the middle view reaches the leaf through the ancestor chain.
    EXPECT_EQ(leaf->tintColor(), (Color{1, 0, 0, 1}));
}

TEST(ViewLayoutProperties, DefaultsTheSolverExpects)
{
    View view;
    EXPECT_EQ(view.contentHuggingPriority(LayoutAxis::Horizontal), 250);
    EXPECT_EQ(view.contentCompressionResistancePriority(LayoutAxis::Vertical), 750);
    // Setting one axis leaves the other axis at its default.
    view.setContentHuggingPriority(1000, LayoutAxis::Vertical);
    EXPECT_EQ(view.contentHuggingPriority(LayoutAxis::Vertical), 1000);
    EXPECT_EQ(view.contentHuggingPriority(LayoutAxis::Horizontal), 250);
    EXPECT_TRUE(view.translatesAutoresizingMaskIntoConstraints());
    EXPECT_EQ(view.intrinsicContentSize(), (Size{NoIntrinsicMetric, NoIntrinsicMetric}));
}
