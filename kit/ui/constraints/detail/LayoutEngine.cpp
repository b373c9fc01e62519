#include "kit/ui/constraints/detail/LayoutEngine.h"

#include "kit/foundation/Log.h"
#include "kit/layout/Strength.h"
#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/constraints/detail/LayoutState.h"
#include "kit/ui/View.h"

#include <algorithm>
#include <cmath>

namespace kit {

using layout::Constraint;
using layout::Expression;
using layout::Relation;

namespace {

double strengthOf(float priority)
{
    return layout::strength::fromPriority(priority);
}

LayoutAxis axisOf(int axis)
{
    return axis == 0 ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
}

} // namespace

LayoutEngine::~LayoutEngine() = default;

// Solver access --------------------------------------------------------------------------------

std::optional<Constraint> LayoutEngine::add(Constraint constraint)
{
    if (auto error = solver_->addConstraint(constraint)) {
        log::warn("constraint layout: a constraint conflicts with required ones and is left out (" +
            error->description + ")");
        return std::nullopt;
    }
    return constraint;
}

void LayoutEngine::setConstant(const std::optional<Constraint>& constraint, double constant)
{
    if (!constraint)
        return;
    if (auto error = solver_->setConstant(*constraint, constant))
        log::warn("constraint layout: a changed constant conflicts with required constraints and is kept at "
                  "its earlier value (" +
            error->description + ")");
}

void LayoutEngine::remove(std::optional<Constraint>& constraint)
{
    if (constraint)
        (void)solver_->removeConstraint(*constraint);
    constraint.reset();
}

// Building -------------------------------------------------------------------------------------

void LayoutEngine::rebuild()
{
    solver_ = std::make_unique<layout::Solver>();
    members_.clear();
    index_.clear();
    entries_.clear();
    added_.clear();
    removed_.clear();
    targetWidth_.reset();
    memberFor(*host_);
    collect(*host_);
    needsRebuild_ = false;
    needsSolve_ = true;
}

void LayoutEngine::collect(View& view)
{
    if (LayoutState* state = findLayoutState(view)) {
        const auto owned = state->owned;
        for (const auto& constraint : owned)
            include(constraint);
    }
    for (const auto& child : view.subviews())
        collect(*child);
}

void LayoutEngine::include(const std::shared_ptr<LayoutConstraint>& constraint)
{
    const auto first = constraint->firstAnchor().view();
    std::shared_ptr<View> second;
    if (const auto& anchor = constraint->secondAnchor()) {
        second = anchor->view();
        if (!second || !second->isDescendantOf(*host_))
            return;
    }
    if (!first)
        return;
    const LayoutAttribute firstAttribute = constraint->firstAnchor().attribute();
    const bool positions =
        !isDimension(firstAttribute) || (second && !isDimension(constraint->secondAnchor()->attribute()));
    View* container = constraint->container();
    // A position is measured in the container; one outside the host (the host against its own
    // superview, when measured alone) does not belong to this layout.
    if (positions && (!container || !container->isDescendantOf(*host_)))
        return;

    Expression expression = anchorExpression(*first, firstAttribute, container);
    if (second)
        expression = expression -
            constraint->multiplier() * anchorExpression(*second, constraint->secondAnchor()->attribute(), container);
    expression = expression - constraint->constant();
    const float priority = constraint->priority();
    entries_.push_back({constraint, add(Constraint(expression, constraint->relation(), strengthOf(priority))),
        constraint->constant(), priority});
}

Expression LayoutEngine::anchorExpression(View& view, LayoutAttribute attribute, View* container)
{
    const int at = memberFor(view);
    const Member& m = members_[std::size_t(at)];
    auto origin = [&](bool horizontal) {
        if (&view == container)
            return Expression(0.0);
        const Member& box = members_[std::size_t(index_.at(container))];
        return horizontal ? Expression(m.left) - Expression(box.left) : Expression(m.top) - Expression(box.top);
    };
    switch (attribute) {
    case LayoutAttribute::Left:
    case LayoutAttribute::Leading:
        return origin(true);
    case LayoutAttribute::Right:
    case LayoutAttribute::Trailing:
        return origin(true) + m.width;
    case LayoutAttribute::CenterX:
        return origin(true) + 0.5 * Expression(m.width);
    case LayoutAttribute::Top:
        return origin(false);
    case LayoutAttribute::Bottom:
        return origin(false) + m.height;
    case LayoutAttribute::CenterY:
        return origin(false) + 0.5 * Expression(m.height);
    case LayoutAttribute::Width:
        return Expression(m.width);
    case LayoutAttribute::Height:
        return Expression(m.height);
    }
    return Expression(0.0);
}

int LayoutEngine::memberFor(View& view)
{
    if (auto it = index_.find(&view); it != index_.end())
        return it->second;
    const bool isHost = &view == host_;
    const int super = isHost ? -1 : memberFor(*view.superview());
    const int at = int(members_.size());
    const bool translates = view.translatesAutoresizingMaskIntoConstraints();
    members_.push_back(Member{
        .view = &view, .super = super, .fixed = isHost ? mode_ == Mode::Tree : translates, .translates = translates});
    index_.emplace(&view, at);

    Member& m = members_.back();
    if (m.fixed) {
        double values[4];
        frameValues(m, values);
        Expression origin[2] = {Expression(0.0), Expression(0.0)};
        if (!isHost) {
            const Member& s = members_[std::size_t(super)];
            origin[0] = Expression(s.left);
            origin[1] = Expression(s.top);
        }
        const Expression parts[4] = {m.left - origin[0], m.top - origin[1], Expression(m.width), Expression(m.height)};
        for (int k = 0; k < 4; ++k) {
            m.frame[k] = add(Constraint(parts[k] - values[k], Relation::Equal));
            m.frameValue[k] = values[k];
        }
        return at;
    }
    if (isHost) {
        // Measured alone: at the origin, the given width, as low as the content allows.
        (void)add(Constraint(Expression(m.left), Relation::Equal));
        (void)add(Constraint(Expression(m.top), Relation::Equal));
        targetWidth_ = add(Constraint(m.width - target_, Relation::Equal));
        targetValue_ = target_;
        (void)add(Constraint(Expression(m.height), Relation::Equal, strengthOf(LayoutPriorityFittingSizeLevel)));
    }
    refreshIntrinsic(at);
    return at;
}

// Frames and intrinsic sizes -------------------------------------------------------------------

void LayoutEngine::frameValues(const Member& m, double values[4]) const
{
    const Size size = m.view->bounds().size;
    const bool isHost = m.view == host_;
    values[0] = isHost ? 0 : m.view->center().x - size.width / 2;
    values[1] = isHost ? 0 : m.view->center().y - size.height / 2;
    values[2] = size.width;
    values[3] = size.height;
}

bool LayoutEngine::refreshFrame(int at)
{
    Member& m = members_[std::size_t(at)];
    double values[4];
    frameValues(m, values);
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        if (values[k] == m.frameValue[k])
            continue;
        setConstant(m.frame[k], -values[k]);
        m.frameValue[k] = values[k];
        changed = true;
    }
    return changed;
}

void LayoutEngine::refreshIntrinsic(int at, double laidOutWidth)
{
    Member& m = members_[std::size_t(at)];
    const Size size =
        laidOutWidth >= 0 ? m.view->intrinsicContentSizeAtWidth(laidOutWidth) : m.view->intrinsicContentSize();
    // A height measured at the width of an earlier solve is the better first guess.
    const double height = m.follows == Follows::Yes && m.measuredWidth >= 0 ? m.measuredHeight : size.height;
    setIntrinsic(at, 0, size.width);
    setIntrinsic(at, 1, height);
}

void LayoutEngine::setIntrinsic(int at, int axis, double value)
{
    Member& m = members_[std::size_t(at)];
    const float hugging = m.view->contentHuggingPriority(axisOf(axis));
    // Text that wraps is as wide as the lines it was last wrapped into: resisting below that
    // would make the width of the previous layout hold against its neighbours in the next.
    const float resistance =
        axis == 0 && m.follows == Follows::Yes ? 0 : m.view->contentCompressionResistancePriority(axisOf(axis));
    if (value == m.intrinsic[axis] && hugging == m.hugging[axis] && resistance == m.resistance[axis])
        return;
    // Each bound on its own: the resistance of wrapping text changes at every layout, its hugging
    // does not, and putting a bound in again costs far more than moving it.
    const layout::Variable& size = axis == 0 ? m.width : m.height;
    const double previous = m.intrinsic[axis];
    auto place = [&](std::optional<Constraint>& bound, Relation relation, float priority, bool priorityChanged) {
        if (value < 0) {
            remove(bound);
        } else if (bound && !priorityChanged) {
            if (value != previous)
                setConstant(bound, -value);
        } else {
            remove(bound);
            bound = add(Constraint(size - value, relation, strengthOf(priority)));
        }
    };
    place(m.hug[axis], Relation::LessOrEqual, hugging, hugging != m.hugging[axis]);
    place(m.resist[axis], Relation::GreaterOrEqual, resistance, resistance != m.resistance[axis]);
    m.intrinsic[axis] = value;
    m.hugging[axis] = hugging;
    m.resistance[axis] = resistance;
}

void LayoutEngine::intrinsicContentSizeChanged(const View& view)
{
    auto it = index_.find(&view);
    if (it == index_.end())
        return;
    members_[std::size_t(it->second)].intrinsicStale = true;
    needsSolve_ = true;
}

bool LayoutEngine::holdsAnyOf(const View& subtree) const
{
    if (index_.contains(&subtree))
        return true;
    const auto& children = subtree.subviews();
    return std::any_of(children.begin(), children.end(), [this](const auto& child) { return holdsAnyOf(*child); });
}

// Solving --------------------------------------------------------------------------------------

void LayoutEngine::constraintAdded(const std::shared_ptr<LayoutConstraint>& constraint)
{
    if (needsRebuild_)
        return;
    added_.push_back(constraint);
    needsSolve_ = true;
}

void LayoutEngine::constraintRemoved(const LayoutConstraint& constraint)
{
    if (needsRebuild_)
        return;
    removed_.push_back(&constraint);
    needsSolve_ = true;
}

void LayoutEngine::takeChanges()
{
    // Removals first: a constraint deactivated and activated again goes out and comes back.
    for (const LayoutConstraint* gone : removed_) {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.constraint.get() == gone; });
        if (it != entries_.end()) {
            remove(it->solved);
            entries_.erase(it);
        }
    }
    removed_.clear();
    // A new fitting width between the two, so it meets neither the constraints that went with the
    // old width nor those that came with the new one.
    if (mode_ == Mode::Fitting && target_ != targetValue_) {
        setConstant(targetWidth_, -target_);
        targetValue_ = target_;
    }
    const auto added = std::move(added_);
    added_.clear();
    for (const auto& constraint : added) {
        const bool kept =
            std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.constraint == constraint; });
        if (constraint->isActive() && !kept)
            include(constraint);
    }
}

bool LayoutEngine::sync()
{
    takeChanges();
    for (std::size_t at = 0; at < members_.size(); ++at) {
        Member& m = members_[at];
        if (m.view != host_ && m.view->translatesAutoresizingMaskIntoConstraints() != m.translates)
            return false;
        if (m.fixed) {
            refreshFrame(int(at));
        } else if (m.intrinsicStale) {
            // A view whose height followed its width is asked at the width it had: it most likely
            // keeps it, so its text is shaped once, at the width the solve gives it.
            const double laidOutWidth = m.follows == Follows::Yes ? m.measuredWidth : -1;
            m.intrinsicStale = false;
            m.follows = Follows::Unknown;
            m.measuredWidth = -1;
            refreshIntrinsic(int(at), laidOutWidth);
        } else {
            // Priorities may have changed; the values stay.
            setIntrinsic(int(at), 0, m.intrinsic[0]);
            setIntrinsic(int(at), 1, m.intrinsic[1]);
        }
    }
    for (Entry& entry : entries_) {
        const LayoutConstraint& c = *entry.constraint;
        if (!c.isActive() || c.priority() != entry.priority)
            return false;
        if (c.constant() != entry.constant) {
            setConstant(entry.solved, -c.constant());
            entry.constant = c.constant();
        }
    }
    return true;
}

void LayoutEngine::solve()
{
    do {
        solver_->updateVariables();
        for (int pass = 0; pass < 3 && adjustHeights(); ++pass)
            solver_->updateVariables();
    } while (floorNegativeSizes());
}

// A size is a length: left free, a view weakly held at nothing would go below zero for a stronger
// neighbour, and its edges would no longer meet the frame it is given. Few sizes ever try, and a
// floor on every size doubles the solver's work, so a size gets its floor the first time it goes
// below zero, and the solve runs again.
bool LayoutEngine::floorNegativeSizes()
{
    bool added = false;
    for (Member& m : members_) {
        if (m.fixed)
            continue;
        for (int axis = 0; axis < 2; ++axis) {
            const layout::Variable& size = axis == 0 ? m.width : m.height;
            if (m.floored[axis] || size.value() >= -1e-9)
                continue;
            m.floored[axis] = true;
            added = add(Constraint(Expression(size), Relation::GreaterOrEqual)).has_value() || added;
        }
    }
    return added;
}

bool LayoutEngine::adjustHeights()
{
    bool changed = false;
    for (std::size_t at = 0; at < members_.size(); ++at) {
        Member& m = members_[at];
        if (m.fixed || m.follows == Follows::No)
            continue;
        const double width = std::max(0.0, m.width.value());
        if (m.measuredWidth < 0 || std::abs(width - m.measuredWidth) > 1e-6) {
            const double height = m.view->intrinsicHeightForWidth(width);
            if (height < 0) {
                m.follows = Follows::No;
                continue;
            }
            if (m.follows != Follows::Yes) {
                m.follows = Follows::Yes;
                setIntrinsic(int(at), 0, m.intrinsic[0]);
                changed = true;
            }
            m.measuredWidth = width;
            m.measuredHeight = height;
        }
        if (m.measuredHeight != m.intrinsic[1]) {
            setIntrinsic(int(at), 1, m.measuredHeight);
            changed = true;
        }
    }
    return changed;
}

void LayoutEngine::apply()
{
    for (const Member& m : members_) {
        if (m.fixed || m.super < 0)
            continue;
        const Member& s = members_[std::size_t(m.super)];
        const double width = std::max(0.0, m.width.value());
        const double height = std::max(0.0, m.height.value());
        const double x = m.left.value() - s.left.value();
        const double y = m.top.value() - s.top.value();
        View& view = *m.view;
        view.setBounds({view.bounds().origin, {width, height}});
        view.setCenter({x + width / 2, y + height / 2});
        // A view's own reaction to its new size may have changed the tree: what is left waits for
        // the rebuild.
        if (needsRebuild_)
            return;
    }
}

void LayoutEngine::layout()
{
    if (busy_ || (!needsRebuild_ && !needsSolve_))
        return;
    busy_ = true;
    if (needsRebuild_ || !sync())
        rebuild();
    needsSolve_ = false;
    solve();
    apply();
    busy_ = false;
}

Size LayoutEngine::fittingSize(double width)
{
    target_ = width;
    busy_ = true;
    if (needsRebuild_ || !sync())
        rebuild();
    needsSolve_ = false;
    solve();
    busy_ = false;
    const Member& host = members_.front();
    return {std::max(0.0, host.width.value()), std::max(0.0, host.height.value())};
}

} // namespace kit
