#pragma once
// One finger on the screen. Whoever drives input (the simulator, kit/testing) makes a touch in a
// window's coordinates, hands it to Window::sendEvent in the Began phase, then moves it and sends it
// again Moved, and finally Ended or Cancelled. The window fills in the view it landed on.
#include "kit/graphics/Geometry.h"

#include <memory>

namespace kit {

class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    Touch(Point locationInWindow, double timestamp, int tapCount = 1);

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began on (found by hit testing); none when it has gone since.
    std::shared_ptr<View> view() const { return view_.lock(); }

    // In the given view's coordinates; a null view means the window's.
    Point location(const View* in) const;
    Point previousLocation(const View* in) const;

    // For the driver: the next step of the finger.
    void moveTo(Point locationInWindow, double timestamp);
    void setPhase(TouchPhase phase) { phase_ = phase; }

private:
    friend class Window;
    friend class GestureArena;
    Point convert(Point p, const View* in) const;

    Point location_;
    Point previous_;
    double timestamp_;
    int tapCount_;
    TouchPhase phase_ = TouchPhase::Began;
    std::weak_ptr<View> view_;
    std::weak_ptr<View> window_;
    bool cancelledForView_ = false;
};

} // namespace kit
