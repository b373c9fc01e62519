#pragma once
// The views over (or under) a list's sections while they show, kept by section (internal to kit/ui).
#include "kit/ui/View.h"

#include <functional>
#include <map>
#include <memory>

namespace kit {

class SectionViews {
public:
    using Factory = std::function<std::shared_ptr<View>()>;

    // The section's view while it shows.
    std::shared_ptr<View> at(int section) const;
    // Places the section's view in `list`, made by `make` when the section did not show; a section
    // that `make` gives no view keeps none until it hides.
    void show(View& list, int section, const Rect& frame, const Factory& make);
    void hide(int section);
    void hideAll();

private:
    std::map<int, std::shared_ptr<View>> views_;
};

} // namespace kit
