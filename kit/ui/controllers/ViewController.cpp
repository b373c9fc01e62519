/*
 * Implements the screen base: its view is made on first use, appearance calls pass down to the
 * children that show, parents and children are linked, and screens are presented full-screen over
 * the window. Presentation state sits on the root ancestor. A presenter holds its presented screen
 * strongly, and the presented screen holds its presenter weakly. Presenting adds the new view to
 * the window and begins both appearance transitions; the covered view leaves the window when they
 * end. Dismissal puts the presenter's view back below the top screen and unlinks the whole chain
 * above it.
 */
#include "kit/ui/controllers/ViewController.h"

#include "kit/foundation/MainThread.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cxxabi.h>
#include <typeinfo>

namespace kit {

// The view loadView() makes: its layout tells the controller.
class ViewController::RootView : public View {
public:
    RootView(ViewController& controller, const Rect& frame) : View(frame), controller_(&controller) {}
    void forget() { controller_ = nullptr; }
    // Once the controller's destructor has cleared the pointer, layout no longer reaches any
    // controller hooks.
    void layoutSubviews() override
    {
        if (!controller_)
            return;
        controller_->viewWillLayoutSubviews();
        controller_->layoutContainedViews();
        controller_->viewDidLayoutSubviews();
    }

private:
    ViewController* controller_;
};

namespace {

// Demangles with the C++ ABI demangler and falls back to the mangled name if that fails, then
// keeps only what follows the last "::", e.g. "kit::TableViewController" gives
// "TableViewController".
std::string demangledName(const std::type_info& type)
{
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    // __cxa_demangle returns a malloc'd buffer (null on failure), so it is freed here.
    std::free(raw);
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

void fillWindow(View& view, Window& window)
{
    view.setFrame(window.bounds());
    view.setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
}

} // namespace

ViewController::ViewController() = default;

// Clears the back references that others hold to this screen: the root view's controller pointer,
// each child's parent_ and the presented screen's presenter.
ViewController::~ViewController()
{
    if (auto root = std::dynamic_pointer_cast<RootView>(view_))
        root->forget();
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (presented_)
        presented_->presenting_.reset();
}

void ViewController::noteClassName() const
{
    // Only the first call computes the name, while typeid still sees the most derived type.
    if (className_.empty())
        className_ = demangledName(typeid(*this));
}

std::string ViewController::className() const
{
    // Without a cached name it demangles each time and caches nothing.
    return className_.empty() ? demangledName(typeid(*this)) : className_;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!view_) {
        noteClassName();
        loadView();
        // If an override of loadView() sets no view, a RootView is made, so viewDidLoad() always
        // has a view.
        if (!view_)
            view_ = std::make_shared<RootView>(*this, Screen::main().bounds());
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView()
{
    view_ = std::make_shared<RootView>(*this, Screen::main().bounds());
}

std::vector<ViewController*> ViewController::childrenShown() const
{
    std::vector<ViewController*> shown;
    // Children whose views never loaded are left out, so appearance calls never load them.
    for (auto& child : children_)
        if (child->isViewLoaded())
            shown.push_back(child.get());
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // A repeat of the current direction is ignored: appearing while Appearing or Appeared, or
    // disappearing while Disappeared or Disappearing.
    if (appearing == (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing))
        return;
    view();
    appearance_ = appearing ? Appearance::Appearing : Appearance::Disappearing;
    appearanceAnimated_ = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    // The parent's hook runs before its children's.
    for (auto* child : childrenShown())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // Ending with no transition pending returns without touching the children.
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto* child : childrenShown())
        child->endAppearanceTransition();
}

ViewController* ViewController::rootAncestor()
{
    auto* root = this;
    while (root->parent_)
        root = root->parent_;
    return root;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const
{
    // Asking the root lets a screen inside a container answer for the whole container.
    return const_cast<ViewController*>(this)->rootAncestor()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    return const_cast<ViewController*>(this)->rootAncestor()->presenting_.lock();
}

void ViewController::presentViewController(
    const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion)
{
    KIT_ASSERT_MAIN();
    auto* host = rootAncestor();
    Window* window = host->view_ ? host->view_->window() : nullptr;
    // Like the platform: one presentation at a time, and only from a screen that shows.
    if (!controller || host->presented_ || !window || controller->presenting_.lock() || controller->parent_)
        return;
    host->presented_ = controller;
    controller->presenting_ = host->weak_from_this();
    controller->noteClassName();

    auto& presentedView = controller->view();
    fillWindow(*presentedView, *window);
    // The new view goes on top of everything in the window before either transition begins.
    window->addSubview(presentedView);
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    auto hostRef = host->shared_from_this();
    // The lambda holds the host and the controller, so both outlive the animation.
    auto finish = [hostRef, controller, completion = std::move(completion)](bool) {
        // Covered screens leave the window, so neither touches nor searches reach them.
        if (hostRef->presented_ == controller)
            hostRef->view_->removeFromSuperview();
        hostRef->endAppearanceTransition();
        controller->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (!animated)
        return finish(true);
    Rect end = presentedView->frame();
    // The view starts one height lower and slides up, e.g. a 640-tall frame at y 0 starts at y
    // 640.
    presentedView->setFrame(end.offsetBy(0, end.height()));
    View::animate(
        TransitionDuration, [presentedView, end] { presentedView->setFrame(end); }, finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    KIT_ASSERT_MAIN();
    auto* root = rootAncestor();
    // A root that presents dismisses what it presents; otherwise its presenter dismisses the root;
    // a screen with neither does nothing.
    if (root->presented_)
        return root->dismissPresented(animated, std::move(completion));
    if (auto presenter = root->presenting_.lock())
        presenter->dismissPresented(animated, std::move(completion));
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    // The chain above this screen; only the top one shows, the others left the window already.
    std::vector<std::shared_ptr<ViewController>> chain;
    // Only reached with presented_ set. For A presenting B presenting C, chain is [B, C] and top
    // is C; every link drops its presenter, B drops C and A drops B.
    for (auto p = presented_; p; p = p->presented_)
        chain.push_back(p);
    auto top = chain.back();
    Window* window = top->view_ ? top->view_->window() : nullptr;
    for (auto& link : chain) {
        link->presenting_.reset();
        if (link != top)
            link->presented_.reset();
    }
    top->presented_.reset();
    presented_.reset();

    auto self = shared_from_this();
    if (window) {
        fillWindow(*view(), *window);
        // The presenter's view returns below the top one, so the top can slide off to reveal it.
        window->insertSubviewBelow(view_, *top->view_);
    }
    top->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
    auto finish = [self, top, completion = std::move(completion)](bool) {
        top->view_->removeFromSuperview();
        top->endAppearanceTransition();
        self->endAppearanceTransition();
        if (completion)
            completion();
    };
    // Without a window nothing is animated; the transitions end at once.
    if (!animated || !window)
        return finish(true);
    auto topView = top->view_;
    Rect start = topView->frame();
    // Only the top view slides down one height; finish removes it afterwards.
    View::animate(
        TransitionDuration, [topView, start] { topView->setFrame(start.offsetBy(0, start.height())); }, finish);
}

NavigationController* ViewController::navigationController() const
{
    // Starts at the parent, so this screen itself never counts.
    for (auto* c = parent_; c; c = c->parent_)
        if (auto* navigation = dynamic_cast<NavigationController*>(c))
            return navigation;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (auto* c = parent_; c; c = c->parent_)
        if (auto* tabs = dynamic_cast<TabBarController*>(c))
            return tabs;
    return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    KIT_ASSERT_MAIN();
    // Null, itself or an existing child is ignored; a child of another screen leaves that screen
    // first.
    if (!child || child.get() == this || child->parent_ == this)
        return;
    child->removeFromParentViewController();
    child->noteClassName();
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController()
{
    if (!parent_)
        return;
    // keep holds this screen while it is erased from a list that may hold its last strong
    // reference.
    auto keep = shared_from_this();
    std::erase(parent_->children_, keep);
    parent_ = nullptr;
}

} // namespace kit
