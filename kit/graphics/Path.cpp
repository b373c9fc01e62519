/*
 * Builds a path as a list of move, line, cubic-curve and close elements. The shape makers (rect,
 * roundedRect, oval) and addArc all produce their elements through moveTo, lineTo and curveTo.
 * Rounded corners and arcs are drawn as cubic curves, with arcs split into segments of at most a
 * quarter turn.
 */
#include "kit/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {
namespace {

// Cubic control distance for a quarter ellipse.
constexpr double kappa = 0.5522847498307936;

} // namespace

Path Path::rect(const Rect& r)
{
    Path p;
    p.moveTo(r.origin);
    p.lineTo({r.maxX(), r.minY()});
    p.lineTo({r.maxX(), r.maxY()});
    p.lineTo({r.minX(), r.maxY()});
    p.close();
    return p;
}

Path Path::roundedRect(const Rect& r, double radius, unsigned corners)
{
    return roundedRect(r, Size{radius, radius}, corners);
}

Path Path::roundedRect(const Rect& r, Size radii, unsigned corners)
{
    // Each radius is cut to half its side's absolute length, and a negative radius becomes 0; for
    // a 10 x 4 rect with radius 5, rx is 5 and ry is 2.
    const double rx = std::clamp(radii.width, 0.0, std::abs(r.width()) / 2);
    const double ry = std::clamp(radii.height, 0.0, std::abs(r.height()) / 2);
    auto radiusAt = [&](unsigned corner) { return (corners & corner) ? Size{rx, ry} : Size{0, 0}; };
    const Size tl = radiusAt(RectCorner::TopLeft), tr = radiusAt(RectCorner::TopRight);
    const Size br = radiusAt(RectCorner::BottomRight), bl = radiusAt(RectCorner::BottomLeft);

    Path p;
    p.moveTo({r.minX() + tl.width, r.minY()});
    p.lineTo({r.maxX() - tr.width, r.minY()});
    // A corner whose radius has no width gets no curve, so its two lines meet at the corner point.
    if (tr.width > 0)
        p.curveTo({r.maxX() - tr.width * (1 - kappa), r.minY()}, {r.maxX(), r.minY() + tr.height * (1 - kappa)},
            {r.maxX(), r.minY() + tr.height});
    p.lineTo({r.maxX(), r.maxY() - br.height});
    if (br.width > 0)
        p.curveTo({r.maxX(), r.maxY() - br.height * (1 - kappa)}, {r.maxX() - br.width * (1 - kappa), r.maxY()},
            {r.maxX() - br.width, r.maxY()});
    p.lineTo({r.minX() + bl.width, r.maxY()});
    if (bl.width > 0)
        p.curveTo({r.minX() + bl.width * (1 - kappa), r.maxY()}, {r.minX(), r.maxY() - bl.height * (1 - kappa)},
            {r.minX(), r.maxY() - bl.height});
    p.lineTo({r.minX(), r.minY() + tl.height});
    if (tl.width > 0)
        p.curveTo({r.minX(), r.minY() + tl.height * (1 - kappa)}, {r.minX() + tl.width * (1 - kappa), r.minY()},
            {r.minX() + tl.width, r.minY()});
    p.close();
    return p;
}

Path Path::oval(const Rect& r)
{
    // With half of each side as radii, all four corners are quarter ellipses and the lines between
    // them have zero length.
    return roundedRect(r, Size{r.width() / 2, r.height() / 2});
}

void Path::moveTo(Point p)
{
    elements_.push_back({Element::Move, {p, {}, {}}});
}

void Path::lineTo(Point p)
{
    // A line on an empty path starts the path at that point instead.
    if (elements_.empty())
        return moveTo(p);
    elements_.push_back({Element::Line, {p, {}, {}}});
}

void Path::curveTo(Point control1, Point control2, Point end)
{
    // A curve on an empty path first moves to its first control point.
    if (elements_.empty())
        moveTo(control1);
    elements_.push_back({Element::Curve, {control1, control2, end}});
}

void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    constexpr double full = 2 * std::numbers::pi;
    double sweep = endAngle - startAngle;
    // The platform draws the way asked, wrapping round a full turn at most.
    if (clockwise && sweep < 0)
        sweep = std::fmod(sweep, full) + full;
    else if (!clockwise && sweep > 0)
        sweep = std::fmod(sweep, full) - full;
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    if (elements_.empty())
        moveTo(start);
    else
        lineTo(start);
    // The small epsilon keeps an exact multiple from gaining a segment: a sweep of π gives 2
    // segments, not 3.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 2) - 1e-9)));
    const double step = sweep / segments;
    // For a quarter turn, this comes to radius × kappa (about 0.5523 × radius).
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double angle = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double next = angle + step;
        const double c0 = std::cos(angle), s0 = std::sin(angle), c1 = std::cos(next), s1 = std::sin(next);
        // Each control point lies k along the circle's tangent at its own end of the segment.
        curveTo({center.x + radius * c0 - k * s0, center.y + radius * s0 + k * c0},
            {center.x + radius * c1 + k * s1, center.y + radius * s1 - k * c1},
            {center.x + radius * c1, center.y + radius * s1});
        angle = next;
    }
}

void Path::close()
{
    if (!elements_.empty())
        elements_.push_back({Element::Close, {}});
}

void Path::append(const Path& other)
{
    // Only the elements are copied; the line width and fill rule stay this path's own.
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

} // namespace kit
