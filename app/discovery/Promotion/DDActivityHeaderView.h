#pragma once
// The card of one promoted activity, as the promotions screen and the activity pop-up show it: a
// white rounded card with a hairline border, and inside it, 5 points in, a rounded control holding
// the activity's picture on the right (88 wide) and its title. The title's right edge lies 5 points
// inside the picture's right edge, so a long title runs over the picture, drawn above it. Its owner
// gives it its height.
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Control;
class Label;
} // namespace kit
class DDImageView;
class TLHomeActivityModel;

class DDActivityHeaderView : public kit::View {
public:
    // Its content is held by constraints to the card itself, which need the card shared first.
    static std::shared_ptr<DDActivityHeaderView> make();

    // The title, and the first thumbnail when there is one; without one the picture keeps what it shows.
    void setEvent(const TLHomeActivityModel& event);

    const std::shared_ptr<kit::Control>& control() const { return control_; }
    const std::shared_ptr<DDImageView>& pictureView() const { return pictureView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }

private:
    void setUp();

    std::shared_ptr<kit::Control> control_;
    std::shared_ptr<DDImageView> pictureView_;
    std::shared_ptr<kit::Label> titleLabel_;
};
