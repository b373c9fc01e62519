#pragma once
// A stack of screens under a navigation bar. Only the top screen's view is in the hierarchy; a push
// slides the new screen in from the right, a pop slides the top one out, and a swipe from the left
// edge of the screen pops interactively (interactivePopGestureRecognizer). A change of the stack
// while one is still moving first completes the moving one. As on the platform, the status bar
// takes the stack's own style, not its top screen's.
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace kit {

class NavigationController;
class ScreenEdgePanGestureRecognizer;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

class NavigationController : public ViewController {
public:
    using Stack = std::vector<std::shared_ptr<ViewController>>;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;
    static std::shared_ptr<NavigationController> initWithRootViewController(std::shared_ptr<ViewController> root);

    // A screen already held by a container (this one included) or presented is refused.
    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The removed screen; none when only the root is left.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The removed screens, bottom first.
    Stack popToRootViewController(bool animated);
    // Pops down to the screen, which stays on top; nothing when it is not in the stack.
    Stack popToViewController(const ViewController& controller, bool animated);
    // Replaces the stack; a screen twice in it, or held by another container, is refused.
    void setViewControllers(Stack stack, bool animated = false);

    const Stack& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    // What is presented over the stack, else its top.
    ViewController* visibleViewController() const;

    NavigationBar& navigationBar() const { return *bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // The swipe back from the left edge. Begins only over a stack of two or more screens unless
    // given a delegate of its own, which then decides.
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer() const { return edgePan_; }

    NavigationControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

protected:
    void loadView() override;
    void layoutContainedViews() override;
    std::vector<ViewController*> childrenShown() const override;

private:
    enum class Direction { Forward, Back };
    class EdgePanGate;
    void changeStack(Stack stack, bool animated, Direction direction);
    void adopt(const Stack& stack);
    void showBarItems();
    void relayoutParent();
    Rect contentFrame(const ViewController& controller) const;
    void finishTransition();
    void abandonSwipe();
    void edgePanChanged();

    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    Stack stack_;
    NavigationControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> edgePan_;
    std::shared_ptr<EdgePanGate> edgePanGate_;
    // Completes the push or pop still moving; empty when none is.
    std::function<void()> finishTransition_;
    unsigned transitionSerial_ = 0; // tells a finished animation whether its transition is still the one moving
    // The screen uncovered by a swipe back under way.
    std::shared_ptr<ViewController> swipeTarget_;
};

} // namespace kit
