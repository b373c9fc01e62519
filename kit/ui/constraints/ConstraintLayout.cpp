#include "kit/ui/constraints/ConstraintLayout.h"

#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/constraints/detail/LayoutEngine.h"
#include "kit/ui/constraints/detail/LayoutState.h"
#include "kit/ui/constraints/detail/ViewChanges.h"

#include <algorithm>

namespace kit {

LayoutState::LayoutState() = default;
LayoutState::~LayoutState() = default;

LayoutState& layoutState(View& view)
{
    if (!view.layoutState_)
        view.layoutState_ = std::make_unique<LayoutState>();
    return *view.layoutState_;
}

int& activeConstraintCount()
{
    static int count = 0;
    return count;
}

namespace {

// The layouts that can hold views from `from` upwards: fitting layouts on the way, the root's tree.
template <typename Visit> void forEachLayout(View* from, const Visit& visit)
{
    for (View* view = from; view; view = view->superview()) {
        LayoutState* state = findLayoutState(*view);
        if (!state)
            continue;
        if (state->fittingEngine)
            visit(*state->fittingEngine);
        if (!view->superview() && state->treeEngine)
            visit(*state->treeEngine);
    }
}

} // namespace

void layoutsChanged(View* from, bool structure)
{
    forEachLayout(from, [structure](LayoutEngine& engine) {
        if (structure)
            engine.setNeedsRebuild();
        else
            engine.setNeedsSolve();
    });
}

void layoutsGained(View* from, const std::shared_ptr<LayoutConstraint>& constraint)
{
    forEachLayout(from, [&](LayoutEngine& engine) { engine.constraintAdded(constraint); });
}

void layoutsLost(View* from, const LayoutConstraint& constraint)
{
    forEachLayout(from, [&](LayoutEngine& engine) { engine.constraintRemoved(constraint); });
}

Size systemLayoutSizeFittingSize(View& view, double targetWidth)
{
    LayoutState& state = layoutState(view);
    if (!state.fittingEngine)
        state.fittingEngine = std::make_unique<LayoutEngine>(view, LayoutEngine::Mode::Fitting);
    return state.fittingEngine->fittingSize(targetWidth);
}

namespace {

View* rootOf(View& view)
{
    View* root = &view;
    while (root->superview())
        root = root->superview();
    return root;
}

// One axis of autoresizing: the change of the superview's size is shared among the flexible parts
// (leading margin, size, trailing margin) in proportion to their current lengths.
void resizeAxis(double& position, double& length, double oldTotal, double newTotal, bool flexible[3])
{
    double parts[3] = {position, length, oldTotal - position - length};
    double sum = 0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            sum += std::max(0.0, parts[i]);
            ++count;
        }
    }
    if (count == 0)
        return;
    const double delta = newTotal - oldTotal;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i])
            parts[i] += sum > 0 ? std::max(0.0, parts[i]) / sum * delta : delta / count;
    }
    position = parts[0];
    length = parts[1];
}

void autoresizeSubviews(View& view, Size oldSize)
{
    const Size newSize = view.bounds().size;
    const auto children = view.subviews();
    for (const auto& child : children) {
        const unsigned mask = child->autoresizingMask();
        if (!child->translatesAutoresizingMaskIntoConstraints() || mask == Autoresizing::None)
            continue;
        Size size = child->bounds().size;
        double x = child->center().x - size.width / 2;
        double y = child->center().y - size.height / 2;
        bool horizontal[3] = {bool(mask & Autoresizing::FlexibleLeftMargin), bool(mask & Autoresizing::FlexibleWidth),
            bool(mask & Autoresizing::FlexibleRightMargin)};
        bool vertical[3] = {bool(mask & Autoresizing::FlexibleTopMargin), bool(mask & Autoresizing::FlexibleHeight),
            bool(mask & Autoresizing::FlexibleBottomMargin)};
        resizeAxis(x, size.width, oldSize.width, newSize.width, horizontal);
        resizeAxis(y, size.height, oldSize.height, newSize.height, vertical);
        child->setBounds({child->bounds().origin, size});
        child->setCenter({x + size.width / 2, y + size.height / 2});
    }
}

// Whether an active constraint names a view of the subtree.
bool takesPart(const View& subtree)
{
    if (const LayoutState* state = findLayoutState(subtree);
        state && (!state->owned.empty() || !state->involving.empty()))
        return true;
    const auto& children = subtree.subviews();
    return std::any_of(children.begin(), children.end(), [](const auto& child) { return takesPart(*child); });
}

// A subtree joined or leaves the tree under `from`: only the layouts it has a part in start over, so
// a list's plain section header coming or going leaves the solver of the whole screen as it was.
void subtreeMoved(View* from, const View& subtree)
{
    const bool constrained = takesPart(subtree);
    forEachLayout(from, [&](LayoutEngine& engine) {
        if (constrained || engine.holdsAnyOf(subtree))
            engine.setNeedsRebuild();
    });
}

void gatherCrossing(View& view, View& subtree, std::vector<std::shared_ptr<LayoutConstraint>>& crossing)
{
    if (LayoutState* state = findLayoutState(view)) {
        for (const auto& constraint : state->owned) {
            const auto& second = constraint->secondAnchor();
            auto other = second ? second->view() : nullptr;
            if (other && !other->isDescendantOf(subtree))
                crossing.push_back(constraint);
        }
        for (LayoutConstraint* constraint : state->involving) {
            auto other = constraint->firstAnchor().view();
            if (other && !other->isDescendantOf(subtree))
                crossing.push_back(constraint->shared_from_this());
        }
    }
    for (const auto& child : view.subviews())
        gatherCrossing(*child, subtree, crossing);
}

} // namespace

namespace constraintLayout {

void beforeLayoutSubviews(View& view)
{
    if (activeConstraintCount() == 0)
        return;
    View* root = rootOf(view);
    LayoutState& state = layoutState(*root);
    if (!state.treeEngine)
        state.treeEngine = std::make_unique<LayoutEngine>(*root, LayoutEngine::Mode::Tree);
    state.treeEngine->layout();
}

void boundsSizeChanged(View& view, Size oldSize)
{
    autoresizeSubviews(view, oldSize);
    // A held frame changed; frames the solver gave need nothing.
    if (view.translatesAutoresizingMaskIntoConstraints() || !view.superview())
        layoutsChanged(&view, false);
}

// A frame held in the solver moved: its neighbours may follow at the next layout pass.
void centerChanged(View& view)
{
    if (activeConstraintCount() == 0 || !view.translatesAutoresizingMaskIntoConstraints())
        return;
    layoutsChanged(&view, false);
    if (View* superview = view.superview())
        superview->setNeedsLayout();
}

void intrinsicContentSizeChanged(View& view)
{
    forEachLayout(&view, [&](LayoutEngine& engine) { engine.intrinsicContentSizeChanged(view); });
}

void willRemoveFromSuperview(View& view)
{
    std::vector<std::shared_ptr<LayoutConstraint>> crossing;
    gatherCrossing(view, view, crossing);
    for (const auto& constraint : crossing)
        constraint->deactivate();
    subtreeMoved(view.superview(), view);
}

void didMoveToSuperview(View& view)
{
    // No longer a root: its own tree's solver is stale and goes.
    if (LayoutState* state = findLayoutState(view))
        state->treeEngine.reset();
    subtreeMoved(view.superview(), view);
}

} // namespace constraintLayout
} // namespace kit
