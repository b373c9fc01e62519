#pragma once
// A press held still: begins once the fingers have stayed down minimumPressDuration seconds on the
// run loop's clock without moving more than allowableMovement points; then reports each move as a
// change and ends when the fingers lift. Lifting or wandering before that fails it.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/gestures/GestureRecognizer.h"

namespace kit {

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void reset() override;

private:
    bool underWay() const { return state() == GestureState::Began || state() == GestureState::Changed; }
    void fail();

    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    int touchesRequired_ = 1;
    int down_ = 0;
    Point start_; // window coordinates
    RunLoop::TimerId timer_ = 0;
};

} // namespace kit
