#include "app/questions/Ask/DDAskBarSlider.h"

#include "app/questions/Ask/DDAskImageContainerView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr double panelSeconds = 0.3;

} // namespace

DDAskBarSlider::DDAskBarSlider(std::weak_ptr<kit::View> root, std::weak_ptr<DDAskImageContainerView> photos,
    std::shared_ptr<kit::MadeConstraint> barBottom, std::shared_ptr<kit::MadeConstraint> scrollBottom)
    : root_(std::move(root)),
      photos_(std::move(photos)),
      barBottom_(std::move(barBottom)),
      scrollBottom_(std::move(scrollBottom))
{
}

double DDAskBarSlider::restingOffset() const
{
    const kit::Size screen = kit::Screen::main().bounds().size;
    const double longer = std::max(screen.width, screen.height);
    auto photos = photos_.lock();
    const bool many = photos && photos->imageViewArr().size() >= 3;
    if (longer == 736)
        return many ? 190 : 290;
    if (longer == 667)
        return many ? 150 : 250;
    return many ? 80 : 180;
}

void DDAskBarSlider::setCurrentOffset(double offset)
{
    if (offset <= restingOffset() / 2)
        return;
    current_ = offset;
    barBottom_->offset(-offset);
}

void DDAskBarSlider::placeScrollBottom(double offset)
{
    scrollBottom_->offset(-(offset + barHeight));
}

void DDAskBarSlider::keyboardShown(double height, double duration)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [height, duration](DDAskBarSlider& self) {
        self.placeScrollBottom(height);
        self.setCurrentOffset(height);
        if (auto root = self.root_.lock())
            kit::View::animate(duration, [root] { root->layoutIfNeeded(); });
    }));
}

void DDAskBarSlider::keyboardHidden(double duration)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [duration](DDAskBarSlider& self) {
        auto root = self.root_.lock();
        if (!root)
            return;
        kit::View::animate(duration, [&self, root] {
            self.placeScrollBottom(self.restingOffset());
            self.setCurrentOffset(self.restingOffset());
            root->layoutIfNeeded();
        });
    }));
}

void DDAskBarSlider::slide(bool up)
{
    queued_ += kit::dispatchAsyncMain(kit::bindWeak(this, [up](DDAskBarSlider& self) {
        auto root = self.root_.lock();
        if (!root)
            return;
        root->endEditing(true);
        root->setUserInteractionEnabled(false);
        // Up: the bar right under the navigation bar, the grid filling the screen below it.
        if (!up)
            self.placeScrollBottom(self.restingOffset());
        kit::View::animate(
            panelSeconds,
            [&self, root, up] {
                self.setCurrentOffset(up ? root->bounds().height() - barHeight : self.restingOffset());
                root->layoutIfNeeded();
            },
            kit::bindWeak(root.get(), [](kit::View& view, bool) { view.setUserInteractionEnabled(true); }));
    }));
}

void DDAskBarSlider::pan(kit::PanGestureRecognizer& pan)
{
    auto root = root_.lock();
    if (!root)
        return;
    switch (pan.state()) {
    case kit::GestureState::Began:
        root->endEditing(true);
        starting_ = current_;
        [[fallthrough]];
    case kit::GestureState::Changed:
        setCurrentOffset(starting_ - pan.translationInView(root.get()).y);
        root->layoutIfNeeded();
        break;
    case kit::GestureState::Ended:
    case kit::GestureState::Cancelled:
        if (starting_ > restingOffset() || current_ <= root->bounds().height() / 2)
            goDown();
        else
            goUp();
        break;
    default:
        break;
    }
}
