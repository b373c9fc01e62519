#include "kit/graphics/Transform.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace kit;

namespace {

constexpr double pi = std::numbers::pi;

void expectNear(Point a, Point b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

} // namespace

TEST(Transform, BuildersPutTheNewStepFirstAsThePlatformDoes)
{
    // "Translate by (W, H), rotate by pi" turns a point first, then moves it: the down-orientation fix.
    const Transform down = Transform::identity().translated(30, 20).rotated(pi);
    expectNear(down.apply(Point{0, 0}), {30, 20});
    expectNear(down.apply(Point{30, 20}), {0, 0});
    // "Translate by (W, 0), rotate by pi/2": the left-orientation fix maps the stored top-left to the top-right.
    const Transform left = Transform::identity().translated(20, 0).rotated(pi / 2);
    expectNear(left.apply(Point{0, 0}), {20, 0});
    expectNear(left.apply(Point{10, 0}), {20, 10});
    // a.concat(b) applies a, then b.
    const Transform scaleThenMove = Transform::scale(2, 2).concat(Transform::translation(5, 0));
    expectNear(scaleThenMove.apply(Point{1, 1}), {7, 2});
    EXPECT_EQ(Transform::translation(5, 0).scaled(2, 2), scaleThenMove);
}

TEST(Transform, InvertsAndLeavesSingularOnesAlone)
{
    const Transform t = Transform::rotation(0.3).translated(4, -2).scaled(3, 0.5);
    const Transform round = t.concat(t.inverted());
    expectNear(round.apply(Point{7, 11}), {7, 11});
    const Transform flat = Transform::scale(0, 1);
    EXPECT_EQ(flat.inverted(), flat);
}

TEST(Transform, BoundingBoxOfATurnedRectangle)
{
    Rect r = Transform::rotation(pi / 4).apply(Rect{-1, -1, 2, 2});
    EXPECT_NEAR(r.width(), 2 * std::numbers::sqrt2, 1e-9);
    EXPECT_NEAR(r.minX(), -std::numbers::sqrt2, 1e-9);
}

TEST(Transform3D, AgreesWithTheAffineFormInThePlane)
{
    EXPECT_EQ(Transform3D::fromAffine(Transform::rotation(0.7)).affine(), Transform::rotation(0.7));
    const Transform3D aboutZ = Transform3D::rotation(0.7, 0, 0, 1);
    const Transform flat = aboutZ.affine(), expected = Transform::rotation(0.7);
    EXPECT_NEAR(flat.a, expected.a, 1e-12);
    EXPECT_NEAR(flat.b, expected.b, 1e-12);
    EXPECT_NEAR(flat.c, expected.c, 1e-12);

    // Turned by pi about the vertical axis, x mirrors and depth flips: no longer a plane transform.
    const Transform3D flip = Transform3D::rotation(pi, 0, 1, 0);
    EXPECT_NEAR(flip.affine().a, -1, 1e-12);
    EXPECT_NEAR(flip.affine().d, 1, 1e-12);
    EXPECT_FALSE(flip.isAffine());
    // Turned there and back is no turn at all.
    const Transform3D back = flip.concat(Transform3D::rotation(-pi, 0, 1, 0));
    EXPECT_NEAR(back.m11, 1, 1e-12);
    EXPECT_NEAR(back.m33, 1, 1e-12);
    EXPECT_NEAR(back.m13, 0, 1e-12);
}
