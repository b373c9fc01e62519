#pragma once
// What the constraint layout keeps with a view (internal to kit/ui): the active constraints it
// takes part in, the builder's constraints made for it, and the layouts it hosts. The view owns it.
#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {

class LayoutConstraint;
class LayoutEngine;
class MadeConstraint;

struct LayoutState {
    LayoutState();
    ~LayoutState();

    std::vector<std::shared_ptr<LayoutConstraint>> owned; // active, with this view as first item
    std::vector<LayoutConstraint*> involving; // active, with this view as second item
    std::vector<std::shared_ptr<MadeConstraint>> made; // installed by the builder for this view
    std::unique_ptr<LayoutEngine> treeEngine; // only while the view is a tree's root
    std::unique_ptr<LayoutEngine> fittingEngine; // for systemLayoutSizeFittingSize
};

// The view's record if it has one yet; the layout passes over views without.
inline LayoutState* findLayoutState(const View& view)
{
    return view.layoutState_.get();
}
// The view's record, made on first use.
LayoutState& layoutState(View& view);

// Every layout holding views from `from` upwards rebuilds (structure) or re-solves at next use.
void layoutsChanged(View* from, bool structure);
// Every layout from `from` upwards takes an activated or deactivated constraint in.
void layoutsGained(View* from, const std::shared_ptr<LayoutConstraint>& constraint);
void layoutsLost(View* from, const LayoutConstraint& constraint);

// Active constraints in the process; none means layout passes have nothing to do.
int& activeConstraintCount();

} // namespace kit
