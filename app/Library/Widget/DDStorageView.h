#pragma once
// Views lined up from left to right with a fixed gap, the container as wide as they need and as
// high as they are (the small icons of a feed row). Filled once; nothing is taken out.
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class LayoutConstraint;
}

class DDStorageView : public kit::View {
public:
    explicit DDStorageView(const kit::Rect& frame = {});
    ~DDStorageView() override;

    double space() const { return space_; }
    // The gap for views added afterwards.
    void setSpace(double space) { space_ = space; }

    // Appends the view at the right end.
    void addview(const std::shared_ptr<kit::View>& view);

    kit::View* lastView() const { return lastView_.lock().get(); }

private:
    double space_ = 10;
    std::weak_ptr<kit::View> lastView_;
    std::shared_ptr<kit::LayoutConstraint> lastViewTrailingCs_;
};
