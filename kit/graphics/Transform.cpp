/*
 * Matrix arithmetic in the row-vector convention: a point multiplies on the left, so in p = l × r
 * the left matrix acts first, and translations sit in the last row.
 */
#include "kit/graphics/Transform.h"

#include <algorithm>
#include <cmath>

namespace kit {

Transform Transform::rotation(double radians)
{
    // At 90 degrees this is {0, 1, -1, 0, 0, 0}, which sends (1, 0) to (0, 1).
    const double s = std::sin(radians), co = std::cos(radians);
    return {co, s, -s, co, 0, 0};
}

Transform Transform::concat(const Transform& t) const
{
    // For translation(5, 0).concat(scale(2, 2)), tx is 5 × 2 = 10: the point is moved first, then
    // scaled.
    return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty};
}

Transform Transform::inverted() const
{
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return *this;
    // translation(3, 5) has det 1 and inverts to tx = -3, ty = -5.
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Rect Transform::apply(const Rect& r) const
{
    // Every corner counts: a 10 x 20 rectangle at the origin turned 90 degrees spans x -20 to 0, y
    // 0 to 10.
    return boundingRect({apply(r.origin), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
        apply(Point{r.maxX(), r.maxY()})});
}

Transform3D Transform3D::fromAffine(const Transform& t)
{
    Transform3D m;
    m.m11 = t.a;
    m.m12 = t.b;
    m.m21 = t.c;
    m.m22 = t.d;
    m.m41 = t.tx;
    m.m42 = t.ty;
    return m;
}

Transform3D Transform3D::translation(double dx, double dy, double dz)
{
    Transform3D m;
    m.m41 = dx;
    m.m42 = dy;
    m.m43 = dz;
    return m;
}

Transform3D Transform3D::scale(double sx, double sy, double sz)
{
    Transform3D m;
    m.m11 = sx;
    m.m22 = sy;
    m.m33 = sz;
    return m;
}

Transform3D Transform3D::rotation(double radians, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0)
        return {};
    x /= length;
    y /= length;
    z /= length;
    const double s = std::sin(radians), c = std::cos(radians), t = 1 - c;
    Transform3D m;
    // About the axis (0, 0, 1) this reduces to m11 = m22 = cos, m12 = sin, m21 = -sin, the 2D
    // rotation's cells.
    m.m11 = t * x * x + c;
    m.m12 = t * x * y + z * s;
    m.m13 = t * x * z - y * s;
    m.m21 = t * x * y - z * s;
    m.m22 = t * y * y + c;
    m.m23 = t * y * z + x * s;
    m.m31 = t * x * z + y * s;
    m.m32 = t * y * z - x * s;
    m.m33 = t * z * z + c;
    return m;
}

bool Transform3D::isAffine() const
{
    // True exactly when every cell fromAffine leaves untouched still holds its identity value, so
    // affine() then loses nothing.
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 && m43 == 0 &&
        m44 == 1;
}

Transform3D Transform3D::concat(const Transform3D& o) const
{
    const double l[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double r[4][4] = {{o.m11, o.m12, o.m13, o.m14}, {o.m21, o.m22, o.m23, o.m24}, {o.m31, o.m32, o.m33, o.m34},
        {o.m41, o.m42, o.m43, o.m44}};
    double p[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                p[i][j] += l[i][k] * r[k][j];
    return {p[0][0], p[0][1], p[0][2], p[0][3], p[1][0], p[1][1], p[1][2], p[1][3], p[2][0], p[2][1], p[2][2], p[2][3],
        p[3][0], p[3][1], p[3][2], p[3][3]};
}

} // namespace kit
