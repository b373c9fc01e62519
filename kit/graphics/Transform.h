#pragma once
// Transforms as the platform writes them. A 2D affine transform maps (x, y) to
// (a x + c y + tx, b x + d y + ty); the "-ed" builders put the new step before the existing one
// (translated(...).rotated(...) rotates a point first, then translates it), and a.concat(b) is a then b.
#include "kit/graphics/Geometry.h"

namespace kit {

struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform identity() { return {}; }
    static Transform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform rotation(double radians);

    bool isIdentity() const { return *this == Transform{}; }
    Transform concat(const Transform& then) const;
    Transform translated(double dx, double dy) const { return translation(dx, dy).concat(*this); }
    Transform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    Transform rotated(double radians) const { return rotation(radians).concat(*this); }
    // A singular transform has no inverse and answers itself, as the platform does.
    Transform inverted() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The smallest rectangle holding the transformed corners.
    Rect apply(const Rect& r) const;

    bool operator==(const Transform&) const = default;
};

// A 4x4 layer transform, rows as the platform's (a point is a row vector times the matrix), so m34
// holds the perspective. Views draw its 2D part; the rest is kept for whoever draws in depth.
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D identity() { return {}; }
    static Transform3D fromAffine(const Transform& t);
    static Transform3D translation(double dx, double dy, double dz);
    static Transform3D scale(double sx, double sy, double sz);
    // Turns by the angle about the axis (x, y, z); (0, 1, 0) is the vertical axis a flip uses.
    static Transform3D rotation(double radians, double x, double y, double z);

    bool isIdentity() const { return *this == Transform3D{}; }
    bool isAffine() const;
    Transform3D concat(const Transform3D& then) const;
    Transform3D rotated(double radians, double x, double y, double z) const
    {
        return rotation(radians, x, y, z).concat(*this);
    }
    // The part that acts in the plane of the screen (depth and perspective dropped).
    Transform affine() const { return {m11, m12, m21, m22, m41, m42}; }

    bool operator==(const Transform3D&) const = default;
};

} // namespace kit
