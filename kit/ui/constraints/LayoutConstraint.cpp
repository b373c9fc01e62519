/*
 * Keeps each constraint's membership in its views' LayoutState and tells the layouts holding it
 * what changed. Activation pushes a shared_ptr into the first view's owned list, which keeps the
 * constraint alive, and a raw pointer into the second view's involving list, counts it, and
 * reports it through layoutsGained. Deactivation reports through layoutsLost before clearing those
 * entries. Constant changes are reported as non-structural, priority changes as structural.
 */
#include "kit/ui/constraints/LayoutConstraint.h"

#include "kit/foundation/Log.h"
#include "kit/ui/constraints/detail/LayoutState.h"
#include "kit/ui/View.h"

#include <algorithm>

namespace kit {

namespace {

// Walks up from a, starting with a itself, and returns the first view that b descends from; null
// when the two are in separate trees.
View* commonAncestor(View* a, View* b)
{
    for (View* v = a; v; v = v->superview())
        if (b->isDescendantOf(*v))
            return v;
    return nullptr;
}

template <typename T, typename P> void forget(std::vector<T>& list, const P* item)
{
    // &*entry works for both lists: shared_ptr in owned and raw pointers in involving. Only the
    // first match is erased.
    auto it = std::find_if(list.begin(), list.end(), [&](const T& entry) { return &*entry == item; });
    if (it != list.end())
        list.erase(it);
}

} // namespace

std::shared_ptr<LayoutConstraint> LayoutConstraint::make(
    LayoutAnchor first, LayoutRelation relation, std::optional<LayoutAnchor> second, double multiplier, double constant)
{
    // Built with new because the constructor is private and std::make_shared cannot reach it.
    return std::shared_ptr<LayoutConstraint>(
        new LayoutConstraint(std::move(first), relation, std::move(second), multiplier, constant));
}

LayoutConstraint::LayoutConstraint(
    LayoutAnchor first, LayoutRelation relation, std::optional<LayoutAnchor> second, double multiplier, double constant)
    : first_(std::move(first)),
      second_(std::move(second)),
      relation_(relation),
      multiplier_(multiplier),
      constant_(constant)
{
}

LayoutConstraint::~LayoutConstraint()
{
    // Still active only when its first view died holding it: the second view must forget it.
    if (!active_)
        return;
    --activeConstraintCount();
    if (auto second = second_ ? second_->view() : nullptr)
        if (LayoutState* state = findLayoutState(*second))
            forget(state->involving, this);
}

View* LayoutConstraint::container() const
{
    auto first = first_.view();
    if (!first)
        return nullptr;
    if (!second_)
        return first->superview() ? first->superview() : first.get();
    auto second = second_->view();
    return second ? commonAncestor(first.get(), second.get()) : nullptr;
}

View* LayoutConstraint::lowestView() const
{
    return second_ ? container() : first_.view().get();
}

void LayoutConstraint::changed(bool structure) const
{
    if (View* lowest = lowestView()) {
        layoutsChanged(lowest, structure);
        lowest->setNeedsLayout();
    }
}

void LayoutConstraint::setConstant(double constant)
{
    // An equal constant returns early, so no layout pass is asked for; an inactive constraint only
    // stores the value.
    if (constant == constant_)
        return;
    constant_ = constant;
    if (active_)
        changed(false);
}

void LayoutConstraint::setPriority(float priority)
{
    // Out-of-range values are pinned: 0 becomes 1 and 2000 becomes 1000.
    priority = std::clamp(priority, 1.0f, LayoutPriorityRequired);
    if (priority == priority_)
        return;
    priority_ = priority;
    if (active_)
        changed(true);
}

void LayoutConstraint::activate()
{
    if (active_)
        return;
    if (!container()) {
        log::warn("constraint layout: the views of a constraint are gone or share no ancestor; it stays inactive");
        return;
    }
    // first_.view() is non-null here because container() just succeeded.
    layoutState(*first_.view()).owned.push_back(shared_from_this());
    if (second_)
        layoutState(*second_->view()).involving.push_back(this);
    active_ = true;
    ++activeConstraintCount();
    View* lowest = lowestView();
    layoutsGained(lowest, shared_from_this());
    lowest->setNeedsLayout();
}

void LayoutConstraint::deactivate()
{
    if (!active_)
        return;
    // Holds a reference, since erasing from owned may drop the last one before the method ends.
    const auto self = shared_from_this();
    if (View* lowest = lowestView()) {
        layoutsLost(lowest, *this);
        lowest->setNeedsLayout();
    }
    active_ = false;
    --activeConstraintCount();
    if (auto first = first_.view())
        if (LayoutState* state = findLayoutState(*first))
            forget(state->owned, this);
    if (auto second = second_ ? second_->view() : nullptr)
        if (LayoutState* state = findLayoutState(*second))
            forget(state->involving, this);
}

void LayoutConstraint::activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints)
{
    for (const auto& constraint : constraints)
        constraint->activate();
}

void LayoutConstraint::deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints)
{
    for (const auto& constraint : constraints)
        constraint->deactivate();
}

} // namespace kit
