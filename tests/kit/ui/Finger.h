#pragma once
// Fingers for the control tests: touches sent through a window's hit testing and touch delivery,
// stamped with the run loop's (manual) clock.
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Touch.h"
#include "kit/ui/Window.h"

#include <memory>
#include <vector>

namespace kit::test {

class Finger {
public:
    Finger(Window& window, Point p, int tapCount = 1)
        : window_(window), touch_(std::make_shared<Touch>(p, RunLoop::main().now(), tapCount))
    {
        window_.sendEvent({touch_});
    }
    void moveTo(Point p)
    {
        touch_->moveTo(p, RunLoop::main().now());
        touch_->setPhase(TouchPhase::Moved);
        window_.sendEvent({touch_});
    }
    void up() { finish(TouchPhase::Ended); }
    void cancel() { finish(TouchPhase::Cancelled); }
    const std::shared_ptr<Touch>& touch() const { return touch_; }

private:
    void finish(TouchPhase phase)
    {
        touch_->setPhase(phase);
        window_.sendEvent({touch_});
    }
    Window& window_;
    std::shared_ptr<Touch> touch_;
};

inline void tap(Window& window, Point p, int tapCount = 1) { Finger(window, p, tapCount).up(); }

// A finger dragged in even steps, each `stepSeconds` later on the manual clock, still down.
inline Finger dragWithoutLifting(Window& window, Point from, Point to, int steps = 4, double stepSeconds = 0.02)
{
    Finger finger(window, from);
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().advance(stepSeconds);
        finger.moveTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    return finger;
}

inline void drag(Window& window, Point from, Point to, int steps = 4, double stepSeconds = 0.02)
{
    dragWithoutLifting(window, from, to, steps, stepSeconds).up();
}

// A shown window of 320 x 480 points on a manual clock.
struct WindowFixture {
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect{0, 0, 320, 480});
    WindowFixture()
    {
        RunLoop::main().useManualClock(1'000'000);
        window->makeKeyAndVisible();
    }
};

} // namespace kit::test
