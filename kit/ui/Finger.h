#pragma once
// One finger on the screen, for whoever drives input without a touch screen: the simulator's mouse
// and scripts, and tests. Its touches go through the window's hit testing and touch delivery, so a
// hidden, covered or disabled view reacts exactly as it would under a real finger: not at all.
#include "kit/graphics/Geometry.h"
#include "kit/ui/Touch.h"

#include <memory>

namespace kit {

class View;
class Window;

class Finger {
public:
    // A finger that is not down.
    Finger() = default;
    // Down on the window at a point in its coordinates, stamped with the run loop's clock.
    Finger(Window& window, Point at, int tapCount = 1);
    // Down in the front-most shown window that takes a touch at the point on the screen; a finger
    // that finds none stays up.
    static Finger onScreen(Point at);

    // In the coordinates of the window it is down in. Nothing happens while it is up, and the finger
    // lifts of itself when its window has gone.
    void moveTo(Point at);
    // Moves in `steps` even steps to `at`, each `stepSeconds` later on the manual clock (when the loop
    // has one), running the loop after each step.
    void slideTo(Point at, int steps = 10, double stepSeconds = 1.0 / 60);
    void up();

    bool isDown() const { return touch_ && !window_.expired(); }
    // The window it is down in; none when it is up.
    Window* window() const;
    const std::shared_ptr<Touch>& touch() const { return touch_; }

private:
    std::shared_ptr<Touch> touch_;
    std::weak_ptr<View> window_;
};

// The front-most shown window whose views take a touch at the point on the screen, if any.
Window* windowAt(Point screenPoint);
// A point on the screen in the window's coordinates.
Point inWindow(const Window& window, Point screenPoint);

// Gestures made of one finger, at points in the window's coordinates; the run loop runs until idle
// after the finger lands and after it lifts.
void tap(Window& window, Point at, int tapCount = 1);
// Down at `from`, in `steps` even moves to `to` (see slideTo), then up.
void swipe(Window& window, Point from, Point to, int steps = 10, double stepSeconds = 1.0 / 60);

} // namespace kit
