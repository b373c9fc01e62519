#pragma once
// The constraint builder screens use:
//
//   makeConstraints(*view, [&](ConstraintMaker& make) {
//       make.top().left().equalTo(other).offset(10);
//       make.width().equalTo(100).priority(750);
//       make.height().greaterThanOrEqualTo(other->heightAnchor()).multipliedBy(0.5);
//       make.edges().equalTo(superview).insets({10, 10, 10, 10});
//   });
//
// Each line names attributes of the view, a relation and a target. The target is a view (its same
// attribute), an anchor, a number or a size. A number is a constant for a width or height and an
// offset from the superview's same attribute for an edge or centre. Insets move edges inwards.
// makeConstraints switches the view to constraint layout and keeps what it made with the view:
// remakeConstraints first uninstalls all of it, updateConstraints changes the constant of a made
// constraint that matches (views, attributes, relation, multiplier, priority) instead of adding.
#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/View.h"

#include <functional>
#include <type_traits>

namespace kit {

// What a builder line is equal to, at least or at most.
struct ConstraintTarget {
    ConstraintTarget(double value) : kind(Kind::Value), value(value) {}
    ConstraintTarget(int value) : ConstraintTarget(double(value)) {}
    ConstraintTarget(Size size) : kind(Kind::Size), size(size) {}
    ConstraintTarget(const LayoutAnchor& anchor) : kind(Kind::Anchor), anchor(anchor) {}
    ConstraintTarget(View& view) : kind(Kind::View), view(view.weak_from_this()) {}
    ConstraintTarget(View* view) : kind(Kind::View), view(view ? view->weak_from_this() : std::weak_ptr<View>()) {}
    template <typename T>
    requires std::is_base_of_v<View, T> ConstraintTarget(const std::shared_ptr<T>& view)
        : kind(Kind::View), view(std::shared_ptr<View>(view))
    {
    }

    enum class Kind { Value, Size, Anchor, View };
    Kind kind;
    double value = 0;
    Size size;
    std::optional<LayoutAnchor> anchor;
    std::weak_ptr<View> view;
};

// One builder line: one constraint per attribute once installed.
class MadeConstraint : public std::enable_shared_from_this<MadeConstraint> {
public:
    MadeConstraint(std::weak_ptr<View> view, std::vector<LayoutAttribute> attributes);

    // More attributes on the same line, before the relation.
    MadeConstraint& left() { return attribute(LayoutAttribute::Left); }
    MadeConstraint& right() { return attribute(LayoutAttribute::Right); }
    MadeConstraint& leading() { return attribute(LayoutAttribute::Leading); }
    MadeConstraint& trailing() { return attribute(LayoutAttribute::Trailing); }
    MadeConstraint& top() { return attribute(LayoutAttribute::Top); }
    MadeConstraint& bottom() { return attribute(LayoutAttribute::Bottom); }
    MadeConstraint& width() { return attribute(LayoutAttribute::Width); }
    MadeConstraint& height() { return attribute(LayoutAttribute::Height); }
    MadeConstraint& centerX() { return attribute(LayoutAttribute::CenterX); }
    MadeConstraint& centerY() { return attribute(LayoutAttribute::CenterY); }

    MadeConstraint& equalTo(const ConstraintTarget& target) { return relate(LayoutRelation::Equal, target); }
    MadeConstraint& greaterThanOrEqualTo(const ConstraintTarget& target)
    {
        return relate(LayoutRelation::GreaterOrEqual, target);
    }
    MadeConstraint& lessThanOrEqualTo(const ConstraintTarget& target)
    {
        return relate(LayoutRelation::LessOrEqual, target);
    }

    // Constants; on an installed line they change the installed constraints at once.
    MadeConstraint& offset(double offset);
    // Edges move inwards: top and left by +, bottom and right by −. Other attributes keep theirs.
    MadeConstraint& insets(const EdgeInsets& insets);
    MadeConstraint& multipliedBy(double multiplier);
    MadeConstraint& dividedBy(double divisor) { return multipliedBy(1 / divisor); }
    MadeConstraint& priority(float priority);
    MadeConstraint& priorityLow() { return priority(LayoutPriorityDefaultLow); }
    MadeConstraint& priorityMedium() { return priority(500); }
    MadeConstraint& priorityHigh() { return priority(LayoutPriorityDefaultHigh); }

    // Deactivates what this line installed and forgets it in the view's record.
    void uninstall();
    // The constraints of an installed line, one per attribute.
    std::vector<std::shared_ptr<LayoutConstraint>> layoutConstraints() const;

    // To keep a line: std::shared_ptr<MadeConstraint> topGap = make.top().equalTo(a).offset(10);
    operator std::shared_ptr<MadeConstraint>() { return shared_from_this(); }

private:
    friend class ConstraintMaker;
    MadeConstraint& attribute(LayoutAttribute attribute);
    MadeConstraint& relate(LayoutRelation relation, const ConstraintTarget& target);
    void setConstant(std::size_t part, double constant);
    // Installs; answers whether anything new was added to the view's record.
    bool install(bool updateExisting);

    std::weak_ptr<View> view_;
    std::vector<LayoutAttribute> attributes_;
    std::vector<double> constants_;
    std::optional<LayoutRelation> relation_;
    std::optional<ConstraintTarget> target_;
    double multiplier_ = 1;
    float priority_ = LayoutPriorityRequired;
    std::vector<std::shared_ptr<LayoutConstraint>> installed_; // by attribute; null when left out
};

class ConstraintMaker {
public:
    explicit ConstraintMaker(View& view) : view_(view.weak_from_this()) {}

    MadeConstraint& left() { return line({LayoutAttribute::Left}); }
    MadeConstraint& right() { return line({LayoutAttribute::Right}); }
    MadeConstraint& leading() { return line({LayoutAttribute::Leading}); }
    MadeConstraint& trailing() { return line({LayoutAttribute::Trailing}); }
    MadeConstraint& top() { return line({LayoutAttribute::Top}); }
    MadeConstraint& bottom() { return line({LayoutAttribute::Bottom}); }
    MadeConstraint& width() { return line({LayoutAttribute::Width}); }
    MadeConstraint& height() { return line({LayoutAttribute::Height}); }
    MadeConstraint& centerX() { return line({LayoutAttribute::CenterX}); }
    MadeConstraint& centerY() { return line({LayoutAttribute::CenterY}); }
    MadeConstraint& edges()
    {
        return line({LayoutAttribute::Top, LayoutAttribute::Left, LayoutAttribute::Bottom, LayoutAttribute::Right});
    }
    MadeConstraint& size() { return line({LayoutAttribute::Width, LayoutAttribute::Height}); }
    MadeConstraint& center() { return line({LayoutAttribute::CenterX, LayoutAttribute::CenterY}); }

    std::vector<std::shared_ptr<MadeConstraint>> install(bool updateExisting);

private:
    MadeConstraint& line(std::vector<LayoutAttribute> attributes);

    std::weak_ptr<View> view_;
    std::vector<std::shared_ptr<MadeConstraint>> lines_;
};

using MakeBlock = std::function<void(ConstraintMaker&)>;

// Each answers the lines the block made, installed.
std::vector<std::shared_ptr<MadeConstraint>> makeConstraints(View& view, const MakeBlock& block);
std::vector<std::shared_ptr<MadeConstraint>> remakeConstraints(View& view, const MakeBlock& block);
std::vector<std::shared_ptr<MadeConstraint>> updateConstraints(View& view, const MakeBlock& block);

} // namespace kit
