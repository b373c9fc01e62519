#pragma once
// A drag: begins once the fingers have moved `hysteresis` points from where they came down, then
// reports every move as a change and ends when the last finger lifts. Translation is measured from
// where the fingers came down (so it already holds the first 10 points when the drag begins);
// velocity comes from the last move's distance and the touches' timestamps.
#include "kit/ui/gestures/GestureRecognizer.h"

#include <limits>

namespace kit {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double hysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches) { minimumTouches_ = touches < 1 ? 1 : touches; }
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches) { maximumTouches_ = touches; }

    // In the given view's coordinates (null: the window's), in points and points per second.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocityInView(const View* view) const;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void reset() override;
    // Asked once the fingers have moved far enough, with the translation in the window so far.
    virtual bool canBeginWith(Point) const { return true; }
    bool underWay() const { return state() == GestureState::Began || state() == GestureState::Changed; }

private:
    // The centre of the fingers still down (window coordinates); false when none is.
    bool centroid(Point& out) const;
    Point vectorIn(Point windowVector, const View* view) const;
    void follow(double timestamp);

    int minimumTouches_ = 1;
    int maximumTouches_ = std::numeric_limits<int>::max();
    Point start_;
    Point last_;
    double lastTime_ = 0;
    Point velocity_;
};

} // namespace kit
