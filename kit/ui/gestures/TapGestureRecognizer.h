#pragma once
// A tap: the required number of fingers come down and lift, the required number of times, without
// wandering. Recognised when the last tap lifts; fails when a finger moves more than 10 points,
// too many fingers come down, or the next tap does not begin within 0.35 seconds (run loop clock)
// and 45 points of the first.
// A single tap gives way to a control under the finger, so a button inside a tappable row keeps
// its own tap.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/gestures/GestureRecognizer.h"

namespace kit {

class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double allowableMovement = 10;
    static constexpr double maximumTapInterval = 0.35;
    // How far from the first tap a later tap of the same gesture may land.
    static constexpr double maximumTapDistance = 45;

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void reset() override;

private:
    void fail();

    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int down_ = 0; // fingers down in this tap
    int fingers_ = 0; // fingers that came down in this tap
    Point start_; // window coordinates of the first finger of the first tap
    Point tapStart_; // and of this tap
    RunLoop::TimerId timer_ = 0;
};

} // namespace kit
