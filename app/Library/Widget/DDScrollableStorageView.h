#pragma once
// Views lined up from left to right inside a sideways scroller, with the gap also before the first
// and after the last; a view can be taken out of the middle and the rest close up (the chosen crops
// of the crop picker). The view keeps every view it was given until it is removed.
#include "kit/ui/View.h"

#include <memory>
#include <vector>

namespace kit {
class LayoutConstraint;
class ScrollView;
} // namespace kit

class DDScrollableStorageView : public kit::View {
public:
    static std::shared_ptr<DDScrollableStorageView> initWithFrame(const kit::Rect& frame);
    ~DDScrollableStorageView() override;

    double space() const { return space_; }
    void setSpace(double space) { space_ = space; }

    // Appends the view at the right end; recorded once however often it comes.
    void addview(const std::shared_ptr<kit::View>& view);
    // Takes a recorded view out and lines up the others again from the left; others change nothing.
    void removeView(const std::shared_ptr<kit::View>& view);
    // Takes every view off the screen but keeps the record.
    void clear();

    const std::vector<std::shared_ptr<kit::View>>& viewArray() const { return viewArray_; }
    kit::View* lastView() const { return lastView_.lock().get(); }
    kit::View* scrollWrapperView() const { return scrollWrapperView_.lock().get(); }

    // The scroller's content is as large as the line: the kit's scroller takes its content size
    // from here, not from constraints to its edges.
    void layoutSubviews() override;

private:
    explicit DDScrollableStorageView(const kit::Rect& frame);
    void build();

    double space_ = 10;
    std::weak_ptr<kit::View> lastView_;
    std::shared_ptr<kit::LayoutConstraint> lastViewTrailingCs_;
    std::vector<std::shared_ptr<kit::View>> viewArray_;
    std::weak_ptr<kit::ScrollView> scroller_;
    std::weak_ptr<kit::View> scrollWrapperView_;
};
