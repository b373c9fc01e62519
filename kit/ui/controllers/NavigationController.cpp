/*
 * Keeps a stack of child screens and shows only the top one's view, placed below the bar. Push,
 * pop and replacement calls all go through changeStack, which adopts the new children, updates the
 * bar, sends appearance calls, and either finishes at once or stores the finishing step in
 * finishTransition_ for the slide animation to run. Any later change runs that stored step first,
 * so at most one step is pending at a time. The left-edge swipe builds the same kind of pending
 * step in edgePanChanged and keeps the uncovered screen in swipeTarget_ until the finger lifts;
 * changeStack calls a live swipe back through abandonSwipe.
 */
#include "kit/ui/controllers/NavigationController.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/MainThread.h"
#include "kit/ui/gestures/ScreenEdgePanGestureRecognizer.h"

#include <algorithm>

namespace kit {
namespace {

// A swipe back completes past half the width, or when the finger leaves moving right this fast.
constexpr double completingVelocity = 500;

// Compares by pointer. It tells which screens stay across a change, and whether a new top was
// already in the stack.
bool contains(const NavigationController::Stack& stack, const ViewController* controller)
{
    return std::any_of(stack.begin(), stack.end(), [&](auto& c) { return c.get() == controller; });
}

} // namespace

// The swipe back's default delegate: only over a stack with a screen to go back to.
class NavigationController::EdgePanGate : public GestureRecognizerDelegate {
public:
    explicit EdgePanGate(NavigationController& owner) : owner_(owner) {}
    // Read as the gesture would start: with one screen or none, the swipe does not begin.
    // edgePanChanged repeats the check for the case where another delegate lets it begin.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return owner_.stack_.size() > 1; }

private:
    NavigationController& owner_;
};

// The back button, the swipe's handler and its gate are wired before any root is set. A root given
// here goes through changeStack unanimated, and because the view is not loaded yet only adoption
// and the bar items happen.
NavigationController::NavigationController(std::shared_ptr<ViewController> root)
    : bar_(std::make_shared<NavigationBar>()),
      edgePan_(std::make_shared<ScreenEdgePanGestureRecognizer>()),
      edgePanGate_(std::make_shared<EdgePanGate>(*this))
{
    // The back button takes the same animated pop path as a call from code.
    bar_->setBackAction([this] { popViewController(true); });
    edgePan_->setEdges(RectEdge::Left);
    edgePan_->setDelegate(edgePanGate_);
    // Every state change of the recognizer lands in edgePanChanged, which reads the state itself.
    edgePan_->addTarget([this](GestureRecognizer&) { edgePanChanged(); });
    if (root)
        changeStack({std::move(root)}, false, Direction::Forward);
}

// The view and the bar may outlive this controller; they no longer reach it.
NavigationController::~NavigationController()
{
    // Each item's change callback captures this, and the screens can outlive the stack, so every
    // callback is cleared.
    for (auto& controller : stack_)
        controller->navigationItem().setOnChange({});
    bar_->setBackAction({});
    // Checked so that the recognizer is removed only where loadView added it.
    if (isViewLoaded())
        view()->removeGestureRecognizer(*edgePan_);
}

std::shared_ptr<NavigationController> NavigationController::initWithRootViewController(
    std::shared_ptr<ViewController> root)
{
    return std::make_shared<NavigationController>(std::move(root));
}

// The bar goes in first and the top view is inserted below it, so content never covers the bar. A
// root adopted before loading gets its view only here, because changeStack skips view work while
// the view is unloaded.
void NavigationController::loadView()
{
    ViewController::loadView();
    auto& root = view();
    root->addSubview(bar_);
    root->addGestureRecognizer(edgePan_);
    if (auto* top = topViewController())
        root->insertSubviewBelow(top->view(), *bar_);
}

Rect NavigationController::contentFrame(const ViewController& controller) const
{
    const Rect all = const_cast<NavigationController*>(this)->view()->bounds();
    // Content starts below the bar unless the bar is hidden, or is translucent over a screen that
    // extends under its top edge. For example, in a view 600 high with a visible opaque bar, top
    // is NavigationBar::Height and the height is 600 minus that.
    const bool underBar =
        barHidden_ || (bar_->isTranslucent() && (controller.edgesForExtendedLayout() & RectEdge::Top));
    const double top = underBar ? 0 : NavigationBar::Height;
    return {0, top, all.width(), all.height() - top};
}

void NavigationController::layoutContainedViews()
{
    // The bar spans the full width at the top in every case, including while hidden or during a
    // swipe.
    bar_->setFrame({0, 0, view()->bounds().width(), NavigationBar::Height});
    // A swipe under way places the screens itself.
    if (swipeTarget_)
        return;
    // While a push or pop is still sliding, the moving view is animating toward its end frame, and
    // setting it here would snap it there.
    if (auto* top = topViewController(); top && !finishTransition_)
        top->view()->setFrame(contentFrame(*top));
}

std::vector<ViewController*> NavigationController::childrenShown() const
{
    // Only the top counts as shown, even while an old top is still sliding out.
    if (auto* top = topViewController())
        return {top};
    return {};
}

ViewController* NavigationController::visibleViewController() const
{
    if (auto presented = presentedViewController())
        return presented.get();
    return topViewController();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    KIT_ASSERT_MAIN();
    // Refuses null, any screen that has a parent (including one already in this stack) and any
    // presented screen. Nothing reports the refusal.
    if (!controller || controller->parentViewController() || controller->presentingViewController())
        return;
    // The new stack is a copy with the screen appended, so changeStack can compare it against the
    // old stack_.
    Stack stack = stack_;
    stack.push_back(controller);
    changeStack(std::move(stack), animated, Direction::Forward);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    KIT_ASSERT_MAIN();
    // A completed swipe pops stack_ only inside its finish step. Running that step first means
    // this pop removes the screen that is really on top.
    finishTransition();
    // With one screen or none, nothing is popped, so the root always stays.
    if (stack_.size() < 2)
        return nullptr;
    auto popped = stack_.back();
    // Back direction, so the leaving screen slides out to the right.
    changeStack(Stack(stack_.begin(), stack_.end() - 1), animated, Direction::Back);
    return popped;
}

NavigationController::Stack NavigationController::popToRootViewController(bool animated)
{
    KIT_ASSERT_MAIN();
    finishTransition();
    if (stack_.empty())
        return {};
    // If the root is already on top, popToViewController finds nothing above it and returns empty.
    return popToViewController(*stack_.front(), animated);
}

NavigationController::Stack NavigationController::popToViewController(const ViewController& controller, bool animated)
{
    KIT_ASSERT_MAIN();
    finishTransition();
    auto at = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == &controller; });
    if (at == stack_.end())
        return {};
    // Example: for stack A,B,C,D and controller B, popped is C,D and the new stack is A,B.
    Stack popped(at + 1, stack_.end());
    // If the screen is already on top, no change is made and no appearance calls are sent.
    if (!popped.empty())
        changeStack(Stack(stack_.begin(), at + 1), animated, Direction::Back);
    return popped;
}

void NavigationController::setViewControllers(Stack stack, bool animated)
{
    KIT_ASSERT_MAIN();
    // Each element is checked for null, for a parent other than this, and for a repeat later in
    // the list. Any failure leaves everything untouched. Unlike a push, screens already in this
    // stack are allowed, and an empty list passes and clears the stack.
    for (std::size_t i = 0; i < stack.size(); ++i) {
        auto& c = stack[i];
        if (!c || (c->parentViewController() && c->parentViewController() != this) ||
            std::find(stack.begin() + std::ptrdiff_t(i) + 1, stack.end(), c) != stack.end())
            return;
    }
    finishTransition();
    // Going back when the new top was already in the stack, forward otherwise.
    const bool back = !stack.empty() && contains(stack_, stack.back().get());
    changeStack(std::move(stack), animated, back ? Direction::Back : Direction::Forward);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // The bar shows or hides at once; content frames follow at the next layout, through
    // contentFrame reading barHidden_.
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void NavigationController::showBarItems()
{
    auto* top = topViewController();
    // The screen under the top supplies the way back; a single-screen stack has none.
    auto* below = stack_.size() > 1 ? stack_[stack_.size() - 2].get() : nullptr;
    bar_->setItems(top ? &top->navigationItem() : nullptr, below ? &below->navigationItem() : nullptr);
}

// A tab bar above hides under some screens, so it lays out again when the top changes: at once,
// so that the screen coming in is placed in the room it will have.
void NavigationController::relayoutParent()
{
    if (auto* parent = parentViewController(); parent && parent->isViewLoaded()) {
        parent->view()->setNeedsLayout();
        parent->view()->layoutIfNeeded();
    }
}

void NavigationController::adopt(const Stack& stack)
{
    // Runs before stack_ is replaced. Leaving screens lose their callback and their parent,
    // newcomers get both, and screens present in both stacks are left as they were.
    for (auto& controller : stack_)
        if (!contains(stack, controller.get())) {
            controller->navigationItem().setOnChange({});
            controller->removeFromParentViewController();
        }
    for (auto& controller : stack)
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            controller->navigationItem().setOnChange([this] { showBarItems(); });
        }
}

void NavigationController::finishTransition()
{
    // The step is moved out and cleared before it runs. A step that starts another change (for
    // example, a delegate pushing from didShow) then finds nothing pending and does not rerun
    // itself.
    if (!finishTransition_)
        return;
    auto finish = std::move(finishTransition_);
    finishTransition_ = nullptr;
    finish();
}

// The stack changed under a finger still swiping: the swipe is called back at once and what the
// finger does from then on is ignored.
void NavigationController::abandonSwipe()
{
    if (!swipeTarget_)
        return;
    auto target = std::move(swipeTarget_);
    swipeTarget_ = nullptr;
    // stack_ is still the old stack here, because changeStack calls this before adopting the new
    // one. The swiping top returns to rest.
    auto& top = stack_.back();
    top->view()->setFrame(contentFrame(*top));
    // These calls reverse the ones edgePanChanged began, unanimated, so every begun transition
    // gets its end.
    target->beginAppearanceTransition(false, false);
    top->beginAppearanceTransition(true, false);
    target->view()->removeFromSuperview();
    target->endAppearanceTransition();
    top->endAppearanceTransition();
}

void NavigationController::changeStack(Stack stack, bool animated, Direction direction)
{
    // The pending step and any live swipe are settled before oldTop is read, so oldTop is the
    // settled top.
    finishTransition();
    abandonSwipe();
    std::shared_ptr<ViewController> oldTop = stack_.empty() ? nullptr : stack_.back();
    adopt(stack);
    stack_ = std::move(stack);
    std::shared_ptr<ViewController> newTop = stack_.empty() ? nullptr : stack_.back();
    showBarItems();
    relayoutParent();
    // If the top is unchanged (for example, setViewControllers replacing only lower screens) or
    // the view is unloaded, only bookkeeping happens; loadView inserts the top view later.
    if (oldTop == newTop || !isViewLoaded())
        return;

    // A stack still coming in counts as shown: what is pushed meanwhile must hear it is coming too.
    const bool shown = isVisible() || isAppearing();
    // Example: setting the first root or clearing the stack has no old or no new top, so it is
    // never animated.
    animated = animated && shown && oldTop && newTop;
    if (newTop) {
        auto& newView = newTop->view();
        newView->setFrame(contentFrame(*newTop));
        // The new view is in the hierarchy below the bar before it hears it will appear.
        view()->insertSubviewBelow(newView, *bar_);
    }
    if (newTop && delegate_)
        delegate_->willShowViewController(*this, *newTop, animated);
    // Begin calls go out only when shown; finish mirrors them with end calls under the same
    // condition.
    if (shown && oldTop)
        oldTop->beginAppearanceTransition(false, animated);
    if (shown && newTop)
        newTop->beginAppearanceTransition(true, animated);
    if (newTop) // either screen may have hidden or shown the bar as it began to go or come
        newTop->view()->setFrame(contentFrame(*newTop));

    auto self = kit::sharedFrom(this);
    // The step holds strong references to the controller and both tops, so they stay alive until
    // it runs.
    auto finish = [self, oldTop, newTop, shown, animated] {
        // The old top's view is removed unless that screen is the top again by the time this runs.
        if (oldTop && oldTop.get() != self->topViewController())
            oldTop->view()->removeFromSuperview();
        if (shown && oldTop)
            oldTop->endAppearanceTransition();
        // While the stack itself is still coming in, its top has appeared only once the stack has.
        if (shown && newTop && !self->isAppearing())
            newTop->endAppearanceTransition();
        if (newTop && self->delegate_)
            self->delegate_->didShowViewController(*self, *newTop, animated);
    };
    // Unanimated changes finish at once, and finishTransition_ stays empty.
    if (!animated)
        return finish();

    const double width = view()->bounds().width();
    const bool forward = direction == Direction::Forward;
    // Example with width 320: on a push, the new view starts at x=320 and slides to 0. On a pop,
    // the old view is moved above the uncovered one and slides from 0 to 320.
    auto moving = forward ? newTop->view() : oldTop->view();
    const Rect rest = moving->frame();
    if (!forward) // the leaving screen slides out above the one uncovered
        view()->insertSubviewBelow(moving, *bar_);
    moving->setFrame(forward ? rest.offsetBy(width, 0) : rest);
    const Rect end = forward ? rest : rest.offsetBy(width, 0);
    finishTransition_ = finish;
    // The completion runs the pending step only if the serial still matches. A later transition
    // raises the serial, so an older animation ending late leaves the newer step alone.
    const unsigned serial = ++transitionSerial_;
    View::animate(
        TransitionDuration, [moving, end] { moving->setFrame(end); },
        bindWeak(this, [serial](NavigationController& live, bool) {
            if (live.transitionSerial_ == serial)
                live.finishTransition();
        }));
}

void NavigationController::edgePanChanged()
{
    const GestureState state = edgePan_->state();
    if (state == GestureState::Began) {
        // Any pending push or pop completes before the swipe takes over.
        finishTransition();
        if (stack_.size() < 2 || !isViewLoaded())
            return;
        auto top = stack_.back();
        // The screen below becomes the target, and its view goes under the top so the sliding top
        // reveals it.
        swipeTarget_ = stack_[stack_.size() - 2];
        auto& below = swipeTarget_->view();
        below->setFrame(contentFrame(*swipeTarget_));
        view()->insertSubviewBelow(below, *top->view());
        if (delegate_)
            delegate_->willShowViewController(*this, *swipeTarget_, true);
        // Both transitions begin animated here; they end in the finish step built when the finger
        // lifts.
        top->beginAppearanceTransition(false, true);
        swipeTarget_->beginAppearanceTransition(true, true);
        return;
    }
    // Later states are ignored when no Began set a target, whether the swipe was refused or
    // abandoned.
    if (!swipeTarget_)
        return;
    auto top = stack_.back();
    const double width = view()->bounds().width();
    // Clamped to 0..width. A finger left of its start keeps the top at rest, and one past the
    // right edge stops at a full width.
    const double moved = std::clamp(edgePan_->translationInView(view().get()).x, 0.0, width);
    const Rect rest = contentFrame(*top);
    if (state == GestureState::Changed) {
        top->view()->setFrame(rest.offsetBy(moved, 0));
        return;
    }

    // Only Ended can complete the pop; cancelled or failed states call it back. Example with width
    // 320: moved 200 (past 160) completes, moved 100 at velocity 600 completes, and moved 200 at
    // velocity -50 calls back.
    const double velocity = edgePan_->velocityInView(view().get()).x;
    const bool complete =
        state == GestureState::Ended && (moved > width / 2 || velocity > completingVelocity) && velocity >= 0;
    // The target is cleared now, so abandonSwipe and later gesture states see no swipe while the
    // finishing animation is pending.
    auto target = std::move(swipeTarget_);
    swipeTarget_ = nullptr;
    auto self = kit::sharedFrom(this);
    std::function<void()> finish;
    if (complete) {
        finish = [self, top, target] {
            // The stack changes only now, so a change asked for meanwhile has completed this first.
            self->stack_.pop_back();
            top->navigationItem().setOnChange({});
            top->removeFromParentViewController();
            top->view()->removeFromSuperview();
            self->showBarItems();
            self->relayoutParent();
            // These end the transitions begun at Began.
            top->endAppearanceTransition();
            target->endAppearanceTransition();
            if (self->delegate_)
                self->delegate_->didShowViewController(*self, *target, true);
        };
    } else {
        // Called back: the uncovered screen goes again and the top one stays.
        target->beginAppearanceTransition(false, true);
        top->beginAppearanceTransition(true, true);
        finish = [top, target] {
            // When the swipe is called back, the target's view leaves again and the top stays in
            // place.
            target->view()->removeFromSuperview();
            target->endAppearanceTransition();
            top->endAppearanceTransition();
        };
    }
    auto topView = top->view();
    const Rect end = complete ? rest.offsetBy(width, 0) : rest;
    // Duration scales with the distance left. Example: width 320 and the top at x=240 completing
    // to 320 leaves 80/320, so 0.25 of TransitionDuration. Using at least 1 avoids division by a
    // zero width.
    const double remaining = std::abs(end.minX() - topView->frame().minX()) / std::max(width, 1.0);
    finishTransition_ = finish;
    // The same serial guard as in changeStack.
    const unsigned serial = ++transitionSerial_;
    View::animate(
        TransitionDuration * remaining, [topView, end] { topView->setFrame(end); },
        bindWeak(this, [serial](NavigationController& live, bool) {
            if (live.transitionSerial_ == serial)
                live.finishTransition();
        }));
}

} // namespace kit
