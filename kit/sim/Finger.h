#pragma once
// One finger on the screen, as the mouse or a script moves it: it lands in the front-most shown
// window that takes the touch and stays with that window until it lifts.
#include "kit/graphics/Geometry.h"

#include <memory>

namespace kit {
class Touch;
class Window;
} // namespace kit

namespace kit::sim {

class Finger {
public:
    // Points are in screen coordinates. A move or lift without a finger down does nothing.
    void down(Point at);
    void move(Point to);
    void up();
    bool isDown() const { return touch_ != nullptr; }

private:
    void send(Point at);
    std::shared_ptr<Touch> touch_;
    Window* window_ = nullptr;
};

// The front-most shown window whose views take a touch at the point, if any.
Window* windowAt(Point screenPoint);

} // namespace kit::sim
