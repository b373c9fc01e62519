/*
 * Holds the tab screens as children and shows only the selected one's view, below the bar.
 * showItems rebuilds the bar whenever the list, the selection or a tab item changes. Switches send
 * unanimated appearance calls, and only while visible. Layout hides the bar when the selected
 * navigation stack holds a pushed screen that asks for it, and sizes the selected view to end
 * above the bar or run under it.
 */
#include "kit/ui/controllers/TabBarController.h"

#include "kit/ui/controllers/NavigationController.h"

#include <algorithm>

namespace kit {

TabBarController::TabBarController() : bar_(std::make_shared<TabBar>())
{
    // Captures this raw; the destructor clears it.
    bar_->setOnSlotTapped([this](std::size_t index) { slotTapped(index); });
}

// The bar may outlive this controller; its taps no longer reach it.
TabBarController::~TabBarController()
{
    // Each item callback captures this, so all of them are cleared.
    for (auto& controller : controllers_)
        controller->tabBarItem().setOnChange({});
    bar_->setOnSlotTapped({});
}

void TabBarController::loadView()
{
    ViewController::loadView();
    view()->addSubview(bar_);
    if (auto* selected = selectedViewController())
        view()->insertSubviewBelow(selected->view(), *bar_);
}

ViewController* TabBarController::selectedViewController() const
{
    // When the list is empty, selected_ is out of range and the result is null.
    return selected_ < controllers_.size() ? controllers_[selected_].get() : nullptr;
}

std::vector<ViewController*> TabBarController::childrenShown() const
{
    if (auto* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::showItems()
{
    std::vector<const TabBarItem*> items;
    for (auto& controller : controllers_)
        items.push_back(&controller->tabBarItem());
    bar_->setItems(items, selected_);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    // Any null screen, screen held by another container, or repeated screen refuses the whole call
    // with nothing changed.
    for (std::size_t i = 0; i < controllers.size(); ++i) {
        auto& c = controllers[i];
        if (!c || (c->parentViewController() && c->parentViewController() != this) ||
            std::find(controllers.begin() + std::ptrdiff_t(i) + 1, controllers.end(), c) != controllers.end())
            return;
    }
    auto* old = selectedViewController();
    const bool shown = isVisible();
    if (old && shown)
        old->beginAppearanceTransition(false, false);
    // The old view is removed only if it was loaded; its appearance calls go out only while
    // visible.
    if (old && old->isViewLoaded())
        old->view()->removeFromSuperview();
    if (old && shown)
        old->endAppearanceTransition();
    for (auto& controller : controllers_) {
        controller->tabBarItem().setOnChange({});
        controller->removeFromParentViewController();
    }
    controllers_ = std::move(controllers);
    // Every screen is added again, including ones from the old list, and selection resets to the
    // first.
    for (auto& controller : controllers_) {
        addChildViewController(controller);
        controller->tabBarItem().setOnChange([this] { showItems(); });
    }
    selected_ = 0;
    showItems();
    auto* now = selectedViewController();
    // With an empty list or an unloaded view, the work stops after the bar update; loadView
    // inserts the view later.
    if (!now || !isViewLoaded())
        return;
    view()->insertSubviewBelow(now->view(), *bar_);
    view()->setNeedsLayout();
    if (shown) {
        now->beginAppearanceTransition(true, false);
        now->endAppearanceTransition();
    }
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    if (index >= controllers_.size() || index == selected_)
        return;
    switchTo(index);
}

void TabBarController::switchTo(std::size_t index)
{
    auto* old = selectedViewController();
    // setSelectedIndex ensures index is in range and differs from selected_, so old and now are
    // distinct and non-null.
    auto* now = controllers_[index].get();
    selected_ = index;
    showItems();
    // Unloaded: only the selection and the bar change.
    if (!isViewLoaded())
        return;
    const bool shown = isVisible();
    // The new view goes in before the old one leaves, both below the bar.
    view()->insertSubviewBelow(now->view(), *bar_);
    view()->setNeedsLayout();
    if (shown) {
        old->beginAppearanceTransition(false, false);
        now->beginAppearanceTransition(true, false);
    }
    old->view()->removeFromSuperview();
    if (shown) {
        old->endAppearanceTransition();
        now->endAppearanceTransition();
    }
}

void TabBarController::setSelectedViewController(const ViewController& controller)
{
    auto at = std::find_if(controllers_.begin(), controllers_.end(), [&](auto& c) { return c.get() == &controller; });
    if (at != controllers_.end())
        setSelectedIndex(std::size_t(at - controllers_.begin()));
}

void TabBarController::slotTapped(std::size_t index)
{
    if (index >= controllers_.size())
        return;
    // A strong reference keeps the screen alive for the delegate calls even if the list changes
    // meanwhile.
    auto keep = controllers_[index];
    // The delegate may veto the tap; nothing changes then.
    if (delegate_ && !delegate_->shouldSelectViewController(*this, *keep))
        return;
    setSelectedIndex(index);
    if (delegate_)
        delegate_->didSelectViewController(*this, *keep);
}

bool TabBarController::isTabBarShown() const
{
    auto* navigation = dynamic_cast<NavigationController*>(selectedViewController());
    if (!navigation)
        return true;
    const auto& stack = navigation->viewControllers();
    // The root's own flag is skipped. Example: for a stack A, B (hides), C, the bar hides even
    // with C on top.
    return std::none_of(
        stack.begin() + (stack.empty() ? 0 : 1), stack.end(), [](auto& c) { return c->hidesBottomBarWhenPushed(); });
}

void TabBarController::layoutContainedViews()
{
    const Rect all = view()->bounds();
    const bool barShown = isTabBarShown();
    // A hidden bar still gets its frame, so it is in place when it shows again.
    bar_->setHidden(!barShown);
    bar_->setFrame({0, all.height() - TabBar::Height, all.width(), TabBar::Height});
    auto* selected = selectedViewController();
    if (!selected)
        return;
    // Over the whole height when the bar hides, or lets the screen show through it.
    const bool underBar =
        !barShown || (bar_->isTranslucent() && (selected->edgesForExtendedLayout() & RectEdge::Bottom));
    // Example: in an 800-high view with a visible opaque bar, the screen gets 800 - 49 = 751.
    selected->view()->setFrame({0, 0, all.width(), all.height() - (underBar ? 0 : TabBar::Height)});
}

} // namespace kit
