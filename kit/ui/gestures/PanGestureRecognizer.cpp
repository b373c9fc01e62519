/*
 * Tracks a pan as the centroid of the fingers still down, in window coordinates. start_ is shifted
 * whenever a finger joins or lifts, so translation (last_ minus start_) does not jump when the
 * centroid does. Velocity comes from the last two centroid samples. Began needs enough fingers and
 * a movement of at least hysteresis, then canBeginWith to accept it.
 */
#include "kit/ui/gestures/PanGestureRecognizer.h"

#include "kit/ui/Touch.h"

#include <cmath>

namespace kit {

// Ended or cancelled touches are left out; returns false when no finger remains down.
bool PanGestureRecognizer::centroid(Point& out) const
{
    Point sum;
    int n = 0;
    for (auto& t : trackedTouches()) {
        if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled)
            continue;
        const Point p = t->location(nullptr);
        sum.x += p.x;
        sum.y += p.y;
        ++n;
    }
    if (n == 0)
        return false;
    out = {sum.x / n, sum.y / n};
    return true;
}

Point PanGestureRecognizer::vectorIn(Point v, const View* view) const
{
    if (!view)
        return v;
    // Converting the origin and the vector and subtracting removes the view's offset and keeps
    // only its scale.
    const Point a = view->convertPointFrom({0, 0}, nullptr);
    const Point b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    return vectorIn({last_.x - start_.x, last_.y - start_.y}, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    const Point t = vectorIn(translation, view);
    const Point unit = vectorIn({1, 1}, view);
    // Back to window units: views are scaled, not sheared, in this toolkit's uses.
    start_ = {last_.x - (unit.x ? t.x / unit.x : t.x), last_.y - (unit.y ? t.y / unit.y : t.y)};
}

Point PanGestureRecognizer::velocityInView(const View* view) const
{
    return vectorIn(velocity_, view);
}

void PanGestureRecognizer::follow(double timestamp)
{
    Point now;
    if (!centroid(now))
        return;
    const double dt = timestamp - lastTime_;
    // A zero or negative time step keeps the previous velocity instead of dividing by it.
    if (dt > 0)
        velocity_ = {(now.x - last_.x) / dt, (now.y - last_.y) / dt};
    last_ = now;
    lastTime_ = timestamp;
}

void PanGestureRecognizer::touchesBegan(const Touches& touches)
{
    // Touches equal to everything tracked means the first batch of the gesture.
    if (trackedTouches().size() == touches.size()) {
        centroid(start_);
        last_ = start_;
        lastTime_ = touches.front()->timestamp();
        velocity_ = {};
        return;
    }
    // Another finger: the centre jumps, the translation must not.
    Point after;
    centroid(after);
    // Example: start (0,0), last (10,0); a new finger moves the centroid to (30,0), so start
    // becomes (20,0) and the translation stays 10.
    start_ = {start_.x + after.x - last_.x, start_.y + after.y - last_.y};
    last_ = after;
}

void PanGestureRecognizer::touchesMoved(const Touches& touches)
{
    follow(touches.front()->timestamp());
    int down = 0;
    for (auto& t : trackedTouches())
        if (t->phase() != TouchPhase::Ended && t->phase() != TouchPhase::Cancelled)
            ++down;
    if (underWay())
        return setState(GestureState::Changed);
    const Point t{last_.x - start_.x, last_.y - start_.y};
    // Too many fingers fails only before the pan begins; once under way, every move is a change.
    if (down > maximumTouches_)
        return setState(GestureState::Failed);
    if (down < minimumTouches_ || std::hypot(t.x, t.y) < hysteresis)
        return;
    if (canBeginWith(t))
        setState(GestureState::Began);
    else
        setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesEnded(const Touches&)
{
    Point now;
    // The gesture ends only when its last finger lifts; before Began that lift fails it.
    if (centroid(now)) {
        // A finger lifted but others remain: keep the translation where it is.
        start_ = {start_.x + now.x - last_.x, start_.y + now.y - last_.y};
        last_ = now;
        return;
    }
    setState(underWay() ? GestureState::Ended : GestureState::Failed);
}

void PanGestureRecognizer::touchesCancelled(const Touches&)
{
    setState(underWay() ? GestureState::Cancelled : GestureState::Failed);
}

void PanGestureRecognizer::reset()
{
    start_ = last_ = velocity_ = {};
    lastTime_ = 0;
}

} // namespace kit
