#pragma once
// Screens side by side behind a tab bar; the selected one's view fills the space above the bar. The
// bar hides while the selected stack shows a pushed screen that hides the bottom bar.
#include "kit/ui/controllers/TabBar.h"
#include "kit/ui/controllers/ViewController.h"

#include <memory>
#include <vector>

namespace kit {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked for taps on the bar only; selection from code is not asked.
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    // Selects the first; a screen held by another container, or twice in the list, is refused.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return controllers_; }
    std::size_t selectedIndex() const { return selected_; }
    // An index past the end changes nothing.
    void setSelectedIndex(std::size_t index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(const ViewController& controller);

    TabBar& tabBar() const { return *bar_; }
    // False while the selected stack's top screen, pushed over its root, hides the bottom bar.
    bool isTabBarShown() const;

    // Not owned; the app's tab bar controller is often its own delegate.
    TabBarControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(TabBarControllerDelegate* delegate) { delegate_ = delegate; }

    ViewController* childViewControllerForStatusBarStyle() const override { return selectedViewController(); }

protected:
    void loadView() override;
    void layoutContainedViews() override;
    std::vector<ViewController*> childrenShown() const override;

private:
    void showItems();
    void slotTapped(std::size_t index);
    void switchTo(std::size_t index);

    std::shared_ptr<TabBar> bar_;
    std::vector<std::shared_ptr<ViewController>> controllers_;
    std::size_t selected_ = 0;
    TabBarControllerDelegate* delegate_ = nullptr;
};

} // namespace kit
