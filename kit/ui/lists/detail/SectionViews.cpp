/*
 * Keeps one view per shown section, keyed by section number. show asks the factory only on a
 * section's first showing and sets the frame on every call. hide and hideAll take views out of
 * their superview and forget them.
 */
#include "kit/ui/lists/detail/SectionViews.h"

namespace kit {

std::shared_ptr<View> SectionViews::at(int section) const
{
    auto it = views_.find(section);
    return it == views_.end() ? nullptr : it->second;
}

void SectionViews::show(View& list, int section, const Rect& frame, const Factory& make)
{
    auto it = views_.find(section);
    if (it == views_.end()) {
        // A null from make is still stored, so make is not asked again until the section hides.
        it = views_.emplace(section, make()).first;
        if (it->second)
            list.addSubview(it->second);
    }
    if (it->second)
        it->second->setFrame(frame);
}

void SectionViews::hide(int section)
{
    auto it = views_.find(section);
    if (it == views_.end())
        return;
    if (it->second)
        it->second->removeFromSuperview();
    views_.erase(it);
}

void SectionViews::hideAll()
{
    for (auto& [section, view] : views_)
        if (view)
            view->removeFromSuperview();
    views_.clear();
}

} // namespace kit
