#include "app/Library/Widget/ZDViewerWindow.h"

#include "kit/foundation/SharedState.h"
#include "kit/ui/Screen.h"

#include <utility>
#include <vector>

namespace {

using Windows = std::vector<std::weak_ptr<kit::Window>>;

// Each one still there hides and lets go of its views, and so of itself.
void closeLeftOpen(Windows& made)
{
    for (const auto& weak : std::exchange(made, {}))
        if (auto window = weak.lock()) {
            window->setHidden(true);
            const auto views = window->subviews();
            for (const auto& view : views)
                view->removeFromSuperview();
        }
}

Windows& viewerWindows()
{
    static auto* windows = [] {
        auto* made = new Windows; // reached until the process ends
        // As work left running: the viewer goes while the shared instances it touches are still there.
        kit::onSharedStateReset([made] { closeLeftOpen(*made); }, kit::ResetStage::LeftWork);
        return made;
    }();
    return *windows;
}

} // namespace

std::shared_ptr<kit::Window> ZDViewerWindow()
{
    auto window = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    window->setBackgroundColor({0, 0, 0, 0});
    window->setWindowLevel(kit::WindowLevelAlert);
    auto& windows = viewerWindows();
    std::erase_if(windows, [](const std::weak_ptr<kit::Window>& weak) { return weak.expired(); });
    windows.push_back(window);
    return window;
}
