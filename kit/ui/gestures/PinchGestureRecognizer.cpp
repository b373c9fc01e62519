/*
 * Turns the distance between the first two tracked fingers into a scale relative to that distance
 * when the second finger came down. touchesBegan records the reference distance and the time.
 * touchesMoved recomputes scale and velocity and moves the state from Possible to Began, then to
 * Changed. Any lift or cancel finishes the gesture. reset restores the neutral values between
 * gestures.
 */
#include "kit/ui/gestures/PinchGestureRecognizer.h"

#include "kit/ui/Touch.h"

#include <cmath>

namespace kit {

double PinchGestureRecognizer::spread() const
{
    const auto& t = trackedTouches();
    if (t.size() < 2)
        return 0;
    const Point a = t[0]->location(nullptr), b = t[1]->location(nullptr);
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale)
{
    const double now = spread();
    // With one finger down (spread 0), or a non-positive scale, the reference is left alone rather
    // than made zero, negative or infinite, but the stored scale still changes.
    if (now > 0 && scale > 0)
        startSpread_ = now / scale;
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const Touches& touches)
{
    // A third finger fails the gesture before it has begun and cancels it afterwards.
    if (trackedTouches().size() > 2)
        return setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Cancelled);
    if (trackedTouches().size() == 2) {
        startSpread_ = spread();
        lastTime_ = touches.front()->timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (trackedTouches().size() < 2 || startSpread_ <= 0)
        return;
    const double next = spread() / startSpread_;
    const double dt = touches.front()->timestamp() - lastTime_;
    // Equal timestamps keep the previous velocity instead of dividing by zero.
    if (dt > 0)
        velocity_ = (next - scale_) / dt;
    lastTime_ = touches.front()->timestamp();
    scale_ = next;
    if (state() == GestureState::Possible) {
        // Begins at a 5% change: with a 200-point reference, a spread of 188 or 212 begins it, 195
        // does not.
        if (std::abs(scale_ - 1) >= 0.05)
            setState(GestureState::Began);
    } else {
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const Touches&)
{
    const bool underWay = state() == GestureState::Began || state() == GestureState::Changed;
    setState(underWay ? GestureState::Ended : GestureState::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const Touches&)
{
    const bool underWay = state() == GestureState::Began || state() == GestureState::Changed;
    setState(underWay ? GestureState::Cancelled : GestureState::Failed);
}

void PinchGestureRecognizer::reset()
{
    startSpread_ = 0;
    scale_ = 1;
    velocity_ = 0;
    lastTime_ = 0;
}

} // namespace kit
