#pragma once
// A promoted activity over a view (not the window, so the bar above it stays usable): a dimmed
// background and a card with the activity's header, its title in large type, its description and
// the link button, whose action the owner attaches. Made, it joins the view on the next turn of the
// main loop, above the top edge and turned by 10°; show() drops it in with a spring; the background,
// the close icon or dismiss() lets it fall away turned the other way, then it is gone. The view
// holds it while it shows; its owner keeps it weakly. Main thread only.
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Control;
}
class DDActivityHeaderView;
class DDButton;
class TLHomeActivityModel;

class DDActivityCardAlertView : public kit::View {
public:
    static constexpr double kDimDuration = 0.5;
    static constexpr double kDropDuration = 0.8;
    static constexpr double kFallDuration = 0.3;

    static std::shared_ptr<DDActivityCardAlertView> initWithDisplayView(
        kit::View& view, std::shared_ptr<TLHomeActivityModel> event);

    // Drops the card in after whatever is already queued on the main loop (the begin state included).
    void show();
    // Lets the card fall away, then takes the pop-up off its view.
    void close();
    void dismiss() { close(); }

    std::shared_ptr<kit::View> showToView() const { return showToView_.lock(); }
    const std::shared_ptr<TLHomeActivityModel>& event() const { return event_; }
    std::shared_ptr<kit::Control> bgControl() const { return bgControl_.lock(); }
    // The part that moves: the close icon and the card.
    std::shared_ptr<kit::View> centerView() const { return centerView_.lock(); }
    std::shared_ptr<DDActivityHeaderView> headerView() const { return headerView_.lock(); }
    std::shared_ptr<DDButton> closeBtn() const { return closeBtn_.lock(); }
    std::shared_ptr<DDButton> goDetailBtn() const { return goDetailBtn_.lock(); }

private:
    void setUpSubView();
    void initializeAlertBeginState();

    std::weak_ptr<kit::View> showToView_;
    std::shared_ptr<TLHomeActivityModel> event_;
    std::weak_ptr<kit::Control> bgControl_;
    std::weak_ptr<kit::View> centerView_;
    std::weak_ptr<DDActivityHeaderView> headerView_;
    std::weak_ptr<DDButton> closeBtn_;
    std::weak_ptr<DDButton> goDetailBtn_;
    bool closed_ = false; // closed before it showed: it must not join the view afterwards
};
