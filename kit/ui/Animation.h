#pragma once
// What view animations leave behind. The end state applies at once; each animation keeps the
// from and to values of what it changed, so a simulator could draw the frames in between, and runs
// its completion on the run loop's clock.
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Geometry.h"
#include "kit/graphics/Transform.h"
#include "kit/ui/View.h"

#include <memory>
#include <variant>
#include <vector>

namespace kit {

enum class AnimatedProperty { Bounds, Center, Transform, Alpha, BackgroundColor };
using AnimatedValue = std::variant<double, Point, Rect, Color, Transform3D>;

struct AnimatedChange {
    View* view; // cleared when the view goes
    AnimatedProperty property;
    AnimatedValue from;
    AnimatedValue to;
    // Within the animation, as fractions of its duration (a keyframe's part; 0 and 1 otherwise).
    double relativeStart = 0;
    double relativeDuration = 1;
};

struct Animation {
    enum class Kind { Basic, Spring, Keyframes };
    Kind kind = Kind::Basic;
    double startTime = 0; // run loop clock
    double delay = 0;
    double duration = 0;
    unsigned options = AnimationOptions::None;
    double dampingRatio = 1;
    double initialVelocity = 0;
    std::vector<AnimatedChange> changes;
    View::Completion completion;
    RunLoop::TimerId timer = 0;
};

// Animations whose completion has not run yet, oldest first (repeating ones stay until removed).
const std::vector<std::shared_ptr<Animation>>& runningAnimations();

namespace animation {

// Inside an animations block: the setters of animatable properties report their changes here.
bool recording();
void record(View& view, AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to);
// A view is going away: its changes are forgotten (their animations still complete).
void forget(View& view);

} // namespace animation
} // namespace kit
