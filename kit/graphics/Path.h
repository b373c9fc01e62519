#pragma once
// A drawing path in points, as the platform's bezier path: straight and cubic segments, the line
// width it is stroked with and whether it fills by the even-odd rule.
#include "kit/graphics/Geometry.h"

#include <vector>

namespace kit {

// Corners of a rounded rectangle; combine with |.
struct RectCorner {
    enum : unsigned { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8, All = 15 };
};

class Path {
public:
    struct Element {
        enum Kind { Move, Line, Curve, Close } kind;
        Point points[3]; // Move and Line use the first; Curve: two control points, then the end.
    };

    static Path rect(const Rect& r);
    // Radii larger than half a side are cut to it, as the platform does.
    static Path roundedRect(const Rect& r, double radius, unsigned corners = RectCorner::All);
    static Path roundedRect(const Rect& r, Size radii, unsigned corners = RectCorner::All);
    static Path oval(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point control1, Point control2, Point end);
    // An arc about the centre from one angle to another (radians, 0 along +x); clockwise on the
    // screen means growing angles, since y grows downwards.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    void append(const Path& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }

    double lineWidth = 1;
    bool usesEvenOddFillRule = false;

private:
    std::vector<Element> elements_;
};

} // namespace kit
