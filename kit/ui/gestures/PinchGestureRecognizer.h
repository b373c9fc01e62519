#pragma once
// Two fingers moving apart or together: begins once their distance has changed by a twentieth,
// reports each move as a change of `scale` (the distance now over the distance when the second
// finger came down) and ends when a finger lifts.
#include "kit/ui/gestures/GestureRecognizer.h"

namespace kit {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double scale() const { return scale_; }
    // Resets the reference so that the current distance reads as this scale.
    void setScale(double scale);
    // Scale per second, from the last move.
    double velocity() const { return velocity_; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void reset() override;

private:
    double spread() const; // distance between the first two fingers, window coordinates

    double startSpread_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

} // namespace kit
