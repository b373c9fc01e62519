/*
 * Builds inactive constraints from anchors and gives each View its anchors. Each constraint method
 * wraps LayoutConstraint::make with multiplier 1, and the caller must activate the result. Anchors
 * come from weak_from_this, so a View must already be owned by a shared_ptr; otherwise the
 * anchor's view is empty and activate refuses the constraint.
 */
#include "kit/ui/constraints/LayoutAnchor.h"

#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/View.h"

namespace kit {

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualTo(const LayoutAnchor& other, double constant) const
{
    return LayoutConstraint::make(*this, LayoutRelation::Equal, other, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintGreaterThanOrEqualTo(
    const LayoutAnchor& other, double constant) const
{
    return LayoutConstraint::make(*this, LayoutRelation::GreaterOrEqual, other, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintLessThanOrEqualTo(
    const LayoutAnchor& other, double constant) const
{
    return LayoutConstraint::make(*this, LayoutRelation::LessOrEqual, other, 1, constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraintEqualToConstant(double constant) const
{
    // With no second anchor the constant alone fixes the size; its container is the view's
    // superview, or the view itself at the root.
    return LayoutConstraint::make(*this, LayoutRelation::Equal, std::nullopt, 1, constant);
}

// Leading and trailing are kept as their own attributes, but the engine measures them exactly as
// left and right.
LayoutAnchor View::leftAnchor()
{
    return {weak_from_this(), LayoutAttribute::Left};
}
LayoutAnchor View::rightAnchor()
{
    return {weak_from_this(), LayoutAttribute::Right};
}
LayoutAnchor View::leadingAnchor()
{
    return {weak_from_this(), LayoutAttribute::Leading};
}
LayoutAnchor View::trailingAnchor()
{
    return {weak_from_this(), LayoutAttribute::Trailing};
}
LayoutAnchor View::topAnchor()
{
    return {weak_from_this(), LayoutAttribute::Top};
}
LayoutAnchor View::bottomAnchor()
{
    return {weak_from_this(), LayoutAttribute::Bottom};
}
LayoutAnchor View::widthAnchor()
{
    return {weak_from_this(), LayoutAttribute::Width};
}
LayoutAnchor View::heightAnchor()
{
    return {weak_from_this(), LayoutAttribute::Height};
}
LayoutAnchor View::centerXAnchor()
{
    return {weak_from_this(), LayoutAttribute::CenterX};
}
LayoutAnchor View::centerYAnchor()
{
    return {weak_from_this(), LayoutAttribute::CenterY};
}

} // namespace kit
