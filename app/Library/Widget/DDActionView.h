#pragma once
// The app's bottom sheet: a dimmed backdrop over the whole window and a panel (holderView) that
// slides up from the bottom edge. Subclasses make themselves with a zero frame, add their panel,
// sized by its own height and laid out by frame, and hand it to setHolderView. A touch on the
// backdrop closes the sheet at once, without telling the subclass; the subclass closes it with hide()
// after a choice. A shown sheet is kept by its window until it has slid out.
#include "kit/ui/controls/Control.h"

#include <memory>

class DDActionView : public kit::View {
public:
    static constexpr double showDuration = 0.3;
    static constexpr double hideDuration = 0.2;

    explicit DDActionView(const kit::Rect& frame = {});

    const std::shared_ptr<kit::View>& holderView() const { return holderView_; }
    void setHolderView(std::shared_ptr<kit::View> view) { holderView_ = std::move(view); }
    const std::shared_ptr<kit::Control>& bgView() const { return bgView_; }

    // Over the whole window of the view, on a later turn of the main loop; nothing when the view is
    // in no window by then.
    void showInView(kit::View& view);
    void hide();

private:
    std::shared_ptr<kit::View> holderView_;
    std::shared_ptr<kit::Control> bgView_;
};
