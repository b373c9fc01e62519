/*
 * Counts taps of the required number of fingers and fails at the first sign of another gesture.
 * touchesBegan checks the finger count, a control under a single tap and the distance of a later
 * tap from the first. touchesMoved checks for wandering from the tap's start. touchesEnded counts
 * a tap once all its fingers lift, then either recognises or arms a run-loop timer that fails the
 * gesture unless the next tap begins in time. fail, reset and the destructor cancel that timer.
 */
#include "kit/ui/gestures/TapGestureRecognizer.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/Touch.h"

#include <cmath>

namespace kit {
namespace {

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// An enabled control between the touched view and the recogniser's view (the latter excluded).
bool landsOnControl(const Touch& touch, const View* owner)
{
    // Walks up from the hit view through its superviews, stopping at the owner, which is not
    // itself tested.
    auto hit = touch.view();
    for (View* v = hit.get(); v && v != owner; v = v->superview())
        if (auto* control = dynamic_cast<Control*>(v); control && control->isEnabled())
            return true;
    return false;
}

} // namespace

TapGestureRecognizer::~TapGestureRecognizer()
{
    RunLoop::main().cancel(timer_);
}

void TapGestureRecognizer::fail()
{
    RunLoop::main().cancel(timer_);
    setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesBegan(const Touches& touches)
{
    // Recognised already and waiting for another recogniser to fail: later taps are not ours.
    if (taps_ >= tapsRequired_)
        return;
    RunLoop::main().cancel(timer_);
    // Only a one-finger single tap gives way to a control; double or multi-finger taps still go
    // on.
    if (tapsRequired_ == 1 && touchesRequired_ == 1 && landsOnControl(*touches.front(), view()))
        return fail();
    const Point p = touches.front()->location(nullptr);
    // The first finger of each tap fixes its start. For later taps it must land within 45 points
    // of the first tap's start: 30 points away goes on, 50 fails.
    if (down_ == 0) {
        if (taps_ == 0)
            start_ = p;
        else if (distance(p, start_) > maximumTapDistance)
            return fail();
        tapStart_ = p;
    }
    // down_ falls as fingers lift but fingers_ does not, so fingers_ still holds the tap's count
    // when down_ reaches zero.
    down_ += int(touches.size());
    fingers_ += int(touches.size());
    if (fingers_ > touchesRequired_)
        fail();
}

void TapGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (taps_ >= tapsRequired_)
        return;
    for (auto& t : touches)
        if (distance(t->location(nullptr), tapStart_) > allowableMovement)
            return fail();
}

void TapGestureRecognizer::touchesEnded(const Touches& touches)
{
    if (taps_ >= tapsRequired_)
        return;
    down_ -= int(touches.size());
    if (down_ > 0)
        return;
    // Too many fingers already failed in touchesBegan, so a mismatch here means too few.
    if (fingers_ != touchesRequired_)
        return fail();
    fingers_ = 0;
    if (++taps_ == tapsRequired_)
        return setState(GestureState::Recognized);
    // The timer clears timer_ before failing, so later cancels are not handed a spent id.
    timer_ = RunLoop::main().schedule(maximumTapInterval, bindWeak(this, [](TapGestureRecognizer& self) {
        self.timer_ = 0;
        self.setState(GestureState::Failed);
    }));
}

void TapGestureRecognizer::touchesCancelled(const Touches&)
{
    fail();
}

void TapGestureRecognizer::reset()
{
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    taps_ = down_ = fingers_ = 0;
}

} // namespace kit
