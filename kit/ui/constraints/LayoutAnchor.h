#pragma once
// One edge, size or centre of a view, as constraints name it. Left-to-right only: leading is left
// and trailing is right. An anchor refers to its view weakly.
#include <memory>

namespace kit {

class View;
class LayoutConstraint;

enum class LayoutAttribute { Left, Right, Top, Bottom, Leading, Trailing, Width, Height, CenterX, CenterY };

inline bool isDimension(LayoutAttribute a)
{
    return a == LayoutAttribute::Width || a == LayoutAttribute::Height;
}

class LayoutAnchor {
public:
    LayoutAnchor(std::weak_ptr<View> view, LayoutAttribute attribute) : view_(std::move(view)), attribute_(attribute) {}

    std::shared_ptr<View> view() const { return view_.lock(); }
    LayoutAttribute attribute() const { return attribute_; }

    // Inactive constraints: this = other + constant, and the inequalities.
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(
        const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
    // For a width or height: this = constant.
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;

private:
    std::weak_ptr<View> view_;
    LayoutAttribute attribute_;
};

} // namespace kit
