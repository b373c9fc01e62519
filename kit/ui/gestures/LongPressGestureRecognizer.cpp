/*
 * Recognises a long press. A timer starts once exactly the required number of fingers is down, and
 * Began is set when the timer fires. Moving too far, lifting early or adding a finger before then
 * cancels the timer and fails. After beginning, moves report Changed, and a lift or cancel ends
 * the gesture.
 */
#include "kit/ui/gestures/LongPressGestureRecognizer.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/Touch.h"

#include <cmath>

namespace kit {

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    RunLoop::main().cancel(timer_);
}

void LongPressGestureRecognizer::fail()
{
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    setState(GestureState::Failed);
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches)
{
    // Extra fingers after the press has begun are ignored.
    if (underWay())
        return;
    // The first finger of the press fixes the point that allowableMovement is measured from.
    if (down_ == 0)
        start_ = touches.front()->location(nullptr);
    down_ += int(touches.size());
    // Example: two fingers required and three down fails at once; one down waits for more.
    if (down_ > touchesRequired_)
        return fail();
    if (down_ < touchesRequired_)
        return;
    // bindWeak keeps the timer from reaching a destroyed recogniser; timer_ is cleared first so
    // that reset does not cancel a timer that has already fired.
    timer_ = RunLoop::main().schedule(minimumPressDuration_, bindWeak(this, [](LongPressGestureRecognizer& self) {
        self.timer_ = 0;
        self.setState(GestureState::Began);
    }));
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches)
{
    if (underWay())
        return setState(GestureState::Changed);
    for (auto& t : touches) {
        const Point p = t->location(nullptr);
        if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement_)
            return fail();
    }
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches)
{
    // Any lift before Began fails, even with fingers still down.
    down_ -= int(touches.size());
    if (underWay())
        setState(GestureState::Ended);
    else
        fail();
}

void LongPressGestureRecognizer::touchesCancelled(const Touches&)
{
    if (underWay())
        setState(GestureState::Cancelled);
    else
        fail();
}

void LongPressGestureRecognizer::reset()
{
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    down_ = 0;
}

} // namespace kit
