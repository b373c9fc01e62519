#pragma once
// A constraint between two anchors: first relation multiplier × second + constant, or between an
// anchor and a constant (first relation constant). Priorities run from 1 to 1000; 1000 is
// required. Positions are measured in the nearest common ancestor of the two views (a lone
// position in the view's superview), so a multiplier on a centre scales from that view's origin.
//
// An active constraint belongs to its views: it stays alive, without anybody holding it, until it
// is deactivated or one of its views leaves the other's tree. Views must be held by shared_ptr.
#include "kit/layout/Constraint.h"
#include "kit/ui/constraints/LayoutAnchor.h"

#include <optional>
#include <vector>

namespace kit {

using LayoutRelation = layout::Relation;

inline constexpr float LayoutPriorityRequired = 1000;
inline constexpr float LayoutPriorityDefaultHigh = 750;
inline constexpr float LayoutPriorityDefaultLow = 250;
// How hard a compressed fitting size pulls towards zero.
inline constexpr float LayoutPriorityFittingSizeLevel = 50;

class LayoutConstraint : public std::enable_shared_from_this<LayoutConstraint> {
public:
    static std::shared_ptr<LayoutConstraint> make(LayoutAnchor first, LayoutRelation relation,
        std::optional<LayoutAnchor> second, double multiplier = 1, double constant = 0);
    ~LayoutConstraint();
    LayoutConstraint(const LayoutConstraint&) = delete;
    LayoutConstraint& operator=(const LayoutConstraint&) = delete;

    const LayoutAnchor& firstAnchor() const { return first_; }
    const std::optional<LayoutAnchor>& secondAnchor() const { return second_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    // Re-solves from the current solution at the next layout, without rebuilding.
    void setConstant(double constant);
    float priority() const { return priority_; }
    // Meant to be set before activation; a change later rebuilds the layout of the tree.
    void setPriority(float priority);

    bool isActive() const { return active_; }
    // Refused (and logged) when the two views share no ancestor or one of them is gone.
    void activate();
    void deactivate();
    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    // The view positions are measured in: the nearest common ancestor, for a lone anchor its
    // view's superview (or the view itself at the root). Null when the views are gone or apart.
    View* container() const;

private:
    LayoutConstraint(LayoutAnchor first, LayoutRelation relation, std::optional<LayoutAnchor> second, double multiplier,
        double constant);
    // The lowest view whose layouts can hold this constraint: the container, for a lone anchor its
    // own view.
    View* lowestView() const;
    // Marks the layouts that hold this constraint, and asks for a layout pass.
    void changed(bool structure) const;

    LayoutAnchor first_;
    std::optional<LayoutAnchor> second_;
    LayoutRelation relation_;
    double multiplier_;
    double constant_;
    float priority_ = LayoutPriorityRequired;
    bool active_ = false;
};

} // namespace kit
