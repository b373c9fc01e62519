/*
 * Keeps the input's typing rect visible by scrolling every enclosing scroll view, and remembers
 * per scroll view the offset it had before the keyboard and the offset it was given. Each reveal
 * rebuilds that list from the scroll views around the current input and hands back the rest.
 * release hands back all of them. Handing back removes the keyboard cover and restores the old
 * offset only if the user has not scrolled since.
 */
#include "kit/ui/controls/TypingInSight.h"

#include "kit/ui/lists/ScrollView.h"

#include <algorithm>

namespace kit {

void TypingInSight::reveal(View& input, const Rect& typing, const Rect& keyboard)
{
    std::vector<Moved> moved;
    // Nearest first: an inner scroll view brings the rect into its sight, an outer one then shows it.
    for (View* view = input.superview(); view; view = view->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(view);
        if (!scroll)
            continue;
        // A scroll view moved for an earlier input keeps that earlier `before`, so release returns
        // it to where it stood before the keyboard, not to an offset the keyboard caused.
        auto earlier = std::find_if(
            moved_.begin(), moved_.end(), [&](const Moved& m) { return m.scrollView.lock().get() == scroll; });
        Moved entry{scroll->weak_from_this(), scroll->contentOffset(), {}};
        if (earlier != moved_.end()) {
            entry.before = earlier->before;
            moved_.erase(earlier);
        }
        const Rect bounds = scroll->bounds();
        const double keyboardTop = scroll->convertRectFrom(keyboard, nullptr).minY();
        // Example: bounds height 400 and keyboard top at 300 in the scroll view's coordinates give
        // a cover of 100; a keyboard entirely below gives a negative value, clamped to 0.
        scroll->setKeyboardCover(std::clamp(bounds.maxY() - keyboardTop, 0.0, bounds.height()));
        scroll->scrollRectToVisible(input.convertRect(typing, scroll), false);
        entry.revealed = scroll->contentOffset();
        moved.push_back(std::move(entry));
    }
    // Scroll views around the input that had the focus before.
    for (const Moved& left : moved_)
        giveBack(left);
    moved_ = std::move(moved);
}

void TypingInSight::release()
{
    for (const Moved& m : moved_)
        giveBack(m);
    moved_.clear();
}

void TypingInSight::giveBack(const Moved& moved)
{
    auto view = moved.scrollView.lock();
    if (!view)
        return;
    auto& scroll = static_cast<ScrollView&>(*view);
    // Read before the cover is removed; if the user scrolled since reveal, the offset stays where
    // the user left it.
    const bool untouched = scroll.contentOffset() == moved.revealed;
    scroll.setKeyboardCover(0);
    if (untouched)
        scroll.setContentOffset(moved.before);
}

} // namespace kit
