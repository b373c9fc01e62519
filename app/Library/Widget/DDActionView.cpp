/*
 * Builds a bottom sheet. A backdrop control covers the view and closes the sheet on touch-down.
 * showInView waits a main-loop turn, fits the sheet to the window, places the panel just below the
 * bottom edge, adds the sheet to the window and animates the panel up and the backdrop in. hide
 * animates both back out and removes the sheet once the animation completes.
 */
#include "app/Library/Widget/DDActionView.h"

#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Window.h"

namespace {

void setTop(kit::View& view, double top)
{
    kit::Rect frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

} // namespace

DDActionView::DDActionView(const kit::Rect& frame) : kit::View(frame)
{
    // The view itself stays clear; the dimming comes only from the backdrop's alpha.
    setBackgroundColor({0, 0, 0, 0});
    bgView_ = std::make_shared<kit::Control>(bounds());
    addSubview(bgView_);
    bgView_->setBackgroundColor({0, 0, 0, 0.5});
    bgView_->setAlpha(0);
    bgView_->addTarget([this](kit::Control&) { hide(); }, kit::ControlEvents::TouchDown);
}

void DDActionView::showInView(kit::View& view)
{
    // The strong self keeps the sheet alive until the queued block runs. The weak target keeps the
    // sheet from holding the host view alive.
    auto self = kit::sharedFrom(this);
    std::weak_ptr<kit::View> target = view.weak_from_this();
    // Never cancelled: the sheet holds itself until it has shown.
    kit::dispatchAsyncMain([self, target] {
        auto view = target.lock();
        kit::Window* window = view ? view->window() : nullptr;
        if (!window)
            return;
        self->setFrame(window->bounds());
        const double height = self->bounds().height();
        if (auto& holder = self->holderView_) {
            kit::Rect frame = holder->frame();
            frame.size.width = self->bounds().width();
            // Example: with a window 800 high and a panel 300 high, the panel starts at y 800 and
            // slides to y 500.
            frame.origin.y = height;
            holder->setFrame(frame);
        }
        self->bgView_->setFrame(self->bounds());
        self->bgView_->setAlpha(0);
        // The panel is brought to the front so the backdrop, added first, stays behind it.
        if (self->holderView_)
            self->bringSubviewToFront(*self->holderView_);
        window->addSubview(self);
        kit::View::animate(showDuration, [self, height] {
            if (auto& holder = self->holderView_)
                setTop(*holder, height - holder->frame().height());
            self->bgView_->setAlpha(1);
        });
    }).detach();
}

void DDActionView::hide()
{
    // Called before the queued show has run, this does nothing, and the sheet still appears
    // afterwards.
    if (!superview())
        return; // not on screen yet: nothing to slide out
    auto self = kit::sharedFrom(this);
    const double height = bounds().height();
    kit::View::animate(
        hideDuration,
        [self, height] {
            if (auto& holder = self->holderView_)
                setTop(*holder, height);
            self->bgView_->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}
