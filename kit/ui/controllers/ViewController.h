#pragma once
// A screen: it owns its view (made on first use), hears when it appears and disappears, presents
// other screens over itself and may hold child screens. Made with std::make_shared and held by
// shared_ptr; a child's parent and a presented screen's presenter are weak back references.
// Main thread only.
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Cancellable.h"
#include "kit/ui/controllers/NavigationItem.h"
#include "kit/ui/RectEdge.h"
#include "kit/ui/controllers/TabBarItem.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class NavigationController;
class TabBarController;

enum class StatusBarStyle { Default, LightContent };

// Seconds a push, pop, presentation or dismissal takes when animated.
inline constexpr double TransitionDuration = 0.35;

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The type's own name without namespaces. Known from the first time the screen is used (view
    // loaded, shown, named), so that a base class's destructor still reports its most derived name.
    virtual std::string className() const;

    // View --------------------------------------------------------------------------------
    // Loads the view on first use: loadView(), then viewDidLoad().
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // Whether the screen has appeared and not yet begun to disappear.
    bool isVisible() const { return appearance_ == Appearance::Appeared; }
    // Whether the screen has begun to appear and not yet finished.
    bool isAppearing() const { return appearance_ == Appearance::Appearing; }

    const std::string& title() const { return navigationItem_.title(); }
    void setTitle(std::string title) { navigationItem_.setTitle(std::move(title)); }
    NavigationItem& navigationItem() { return navigationItem_; }
    TabBarItem& tabBarItem() { return tabBarItem_; }
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    // The screen whose status bar style shows: the top of a stack, the selected tab, this one.
    virtual ViewController* childViewControllerForStatusBarStyle() const { return nullptr; }

    // Presentation ------------------------------------------------------------------------
    // Shows the screen full-screen over this one's window, above everything presented so far from
    // this screen's root ancestor. Refused while that ancestor already presents a screen.
    void presentViewController(
        const std::shared_ptr<ViewController>& controller, bool animated, std::function<void()> completion = {});
    // On a presenting screen: dismisses what it presents and every screen above. On a presented
    // screen (or one inside it): dismisses that presented screen.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;

    // Children ----------------------------------------------------------------------------
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    ViewController* parentViewController() const { return parent_; }
    // The nearest navigation controller among this screen's ancestors, none outside any stack.
    NavigationController* navigationController() const;
    // The nearest tab bar controller among this screen's ancestors.
    TabBarController* tabBarController() const;

    // Lifetime ----------------------------------------------------------------------------
    // The tokens of the screen's async work (requests, subscriptions, timers): cancelled when the
    // screen goes, so their callbacks never reach a screen that is gone.
    CancellableBag& lifetime() { return lifetime_; }

    // For containers and windows: the appearance calls of this screen and of the children that show.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    // The children that appear and disappear with this screen: all of them unless a container says.
    virtual std::vector<ViewController*> childrenShown() const;
    // Containers place their children's views here, between viewWillLayoutSubviews and
    // viewDidLayoutSubviews, when the view made by loadView() lays out.
    virtual void layoutContainedViews() {}

private:
    friend class Window;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    class RootView;
    ViewController* rootAncestor();
    void noteClassName() const;
    void dismissPresented(bool animated, std::function<void()> completion);

    std::shared_ptr<View> view_;
    NavigationItem navigationItem_;
    TabBarItem tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    unsigned edgesForExtendedLayout_ = RectEdge::All;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    mutable std::string className_;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::vector<std::shared_ptr<ViewController>> children_;
    ViewController* parent_ = nullptr;
    // Last, so the screen's work stops before the rest of it goes.
    CancellableBag lifetime_;
};

} // namespace kit
