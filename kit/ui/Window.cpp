/*
 * Keeps a process-wide registry of windows with two lists: shown windows in the order they were
 * last brought forward, and a key history whose last entry is the key window. Showing a window
 * moves it to the end of the shown list, posts a layout to the main run loop and makes its root
 * controller appear. Hiding the key window hands the key back to the latest earlier window that is
 * not hidden. windows() orders by level, keeping show order within a level. The destructor erases
 * the window from both lists.
 */
#include "kit/ui/Window.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/gestures/detail/GestureArena.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/controllers/ViewController.h"

#include <algorithm>

namespace kit {
namespace {

// Raw pointers: each window erases itself from both lists in its destructor, so no entry outlives
// its window.
struct Registry {
    std::vector<Window*> shown; // in the order they were last brought forward
    std::vector<Window*> keyHistory; // the key window last
};

// Never destroyed: windows held by other process-wide objects may go after it at exit.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

} // namespace

Window::Window() : Window(Screen::main().bounds())
{
}

Window::Window(const Rect& frame) : View(frame)
{
    window_ = this;
    // Windows start hidden, so they join the shown list only once shown.
    setHidden(true);
}

Window::~Window()
{
    auto& r = registry();
    std::erase(r.shown, this);
    std::erase(r.keyHistory, this);
}

void Window::bringToFrontOfLevel()
{
    auto& shown = registry().shown;
    std::erase(shown, this);
    shown.push_back(this);
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow()
{
    auto& history = registry().keyHistory;
    std::erase(history, this);
    history.push_back(this);
}

void Window::resignKeyWindow()
{
    auto& history = registry().keyHistory;
    // Only the current key window can resign; for any other window this does nothing.
    if (history.empty() || history.back() != this)
        return;
    history.pop_back();
    // Earlier key windows that are hidden now are skipped.
    while (!history.empty() && history.back()->isHidden())
        history.pop_back();
}

bool Window::isKeyWindow() const
{
    return keyWindow() == this;
}

Window* Window::keyWindow()
{
    auto& history = registry().keyHistory;
    return history.empty() ? nullptr : history.back();
}

std::vector<Window*> Window::windows()
{
    auto list = registry().shown;
    // Stable sort keeps show order within a level: [A(0), B(2000), C(0)] becomes [A, C, B].
    std::stable_sort(list.begin(), list.end(), [](Window* a, Window* b) { return a->level_ < b->level_; });
    return list;
}

void Window::hiddenDidChange()
{
    if (!isHidden()) {
        bringToFrontOfLevel();
        scheduleLayout();
    } else if (isKeyWindow()) {
        resignKeyWindow();
    }
    if (rootViewController_) {
        rootViewController_->beginAppearanceTransition(!isHidden(), false);
        rootViewController_->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    // Setting the same controller again must not repeat its appearance calls.
    if (controller == rootViewController_)
        return;
    if (auto old = std::move(rootViewController_)) {
        old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_)
        return;
    rootViewController_->noteClassName();
    auto& view = rootViewController_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Index 0 puts the root view behind every other subview of the window.
    insertSubview(view, 0);
    if (!isHidden()) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

void Window::scheduleLayout()
{
    if (layoutScheduled_)
        return;
    // Without a shared_ptr owner, the weak binding below would have nothing to hold.
    if (weak_from_this().expired())
        return; // not held by a shared_ptr (still being made): laid out when shown or drawn
    layoutScheduled_ = true;
    RunLoop::main().post(bindWeak(this, [](Window& window) {
        // The flag is cleared before laying out, so a layout request made during layoutIfNeeded
        // posts a fresh turn.
        window.layoutScheduled_ = false;
        window.layoutIfNeeded();
    }));
}

void Window::drawAboveSubviews(Canvas& canvas, const Rect&)
{
    if (rootViewController_)
        drawStatusBar(canvas, bounds().width(), statusBarStyleShown(*rootViewController_));
}

void Window::sendEvent(const Touches& touches)
{
    GestureArena::shared().deliver(*this, touches);
}

} // namespace kit
