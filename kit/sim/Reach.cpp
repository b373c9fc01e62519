#include "kit/sim/Reach.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Find.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <algorithm>

namespace kit::sim {
namespace {

// How much of a page stays in sight while paging, so a text on the fold is not skipped.
constexpr double pageOverlap = 0.2;

void settle()
{
    RunLoop::main().runUntilIdle();
    for (Window* window : Window::windows())
        window->layoutIfNeeded();
}

// Scrolls each scroll view between the view and its window so that the view comes into sight.
void scrollIntoSight(View& view)
{
    for (View* v = view.superview(); v; v = v->superview())
        if (auto scroll = dynamic_cast<ScrollView*>(v)) {
            scroll->scrollRectToVisible(view.convertRect(view.bounds(), scroll), false);
            settle();
        }
}

// Pages the scroll view from the top to the bottom until the text shows; back where it was if not.
std::shared_ptr<View> pageThrough(ScrollView& scroll, std::string_view text)
{
    const Point start = scroll.contentOffset();
    const double top = -scroll.contentInset().top;
    const double bottom =
        std::max(top, scroll.contentSize().height + scroll.contentInset().bottom - scroll.bounds().height());
    const double page = std::max(1.0, scroll.bounds().height() * (1 - pageOverlap));
    for (double y = top;; y = std::min(y + page, bottom)) {
        scroll.setContentOffset({start.x, y});
        settle();
        if (auto found = findTextOnScreen(text))
            return found;
        if (y >= bottom)
            break;
    }
    // What came meanwhile (a refresh that ended, rows that went) may have moved the list's ends:
    // back where it was as far as they still reach, never past them.
    const Point min = scroll.minimumContentOffset(), max = scroll.maximumContentOffset();
    scroll.setContentOffset({std::clamp(start.x, min.x, max.x), std::clamp(start.y, min.y, max.y)});
    settle();
    return nullptr;
}

} // namespace

std::shared_ptr<View> reachText(std::string_view text)
{
    if (auto shown = findTextOnScreen(text))
        return shown;
    if (auto outOfSight = findTextOnScreen(text, Visibility::Unhidden)) {
        scrollIntoSight(*outOfSight);
        if (isVisible(*outOfSight))
            return outOfSight;
    }
    const auto windows = Window::windows();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const auto scrolls = findViews<ScrollView>(**window);
        for (auto scroll = scrolls.rbegin(); scroll != scrolls.rend(); ++scroll) // front-most first
            if ((*scroll)->canScrollVertically())
                if (auto found = pageThrough(**scroll, text))
                    return found;
    }
    return nullptr;
}

} // namespace kit::sim
