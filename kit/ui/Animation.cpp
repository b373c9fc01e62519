/*
 * Records view animations instead of playing them. run() pushes an animation on the open stack,
 * runs the caller's block (whose property setters call animation::record), then moves it to the
 * running list and schedules a timer that finishes it. finish() takes the animation out of the
 * running list before its completion runs, so each completion runs at most once, whether the
 * timer, removeAllAnimations or a shared-state reset ends it. addKeyframe swaps the keyframe start
 * and length around its block and restores them afterwards.
 */
#include "kit/ui/Animation.h"

#include "kit/foundation/SharedState.h"

#include <algorithm>

namespace kit {
namespace {

struct Recorder {
    std::vector<std::shared_ptr<Animation>> running;
    // Blocks being run, innermost last; an empty pointer is performWithoutAnimation.
    std::vector<std::shared_ptr<Animation>> open;
    // The fractions of the duration given to changes recorded now; 0 and 1 outside any addKeyframe
    // block.
    double keyframeStart = 0;
    double keyframeDuration = 1;
};

void finish(const std::shared_ptr<Animation>& animation, bool finished);

// Never destroyed: views held by other process-wide objects may go after it at exit.
Recorder& recorder()
{
    static Recorder* r = [] {
        auto* made = new Recorder;
        // What a test left running ends as if its time had passed (a repeating one is cut short):
        // its completion finishes the transition it belongs to, which lets go of its views.
        onSharedStateReset(
            [made] {
                const auto left = made->running; // what their completions start is only dropped
                for (const auto& animation : left)
                    finish(animation, !(animation->options & AnimationOptions::Repeat));
                *made = Recorder{};
            },
            ResetStage::LeftWork);
        return made;
    }();
    return *r;
}

void finish(const std::shared_ptr<Animation>& animation, bool finished)
{
    auto& running = recorder().running;
    auto it = std::find(running.begin(), running.end(), animation);
    // An animation already finished or cleared does nothing here, so a late timer or posted end
    // has no effect.
    if (it == running.end())
        return;
    running.erase(it);
    if (animation->completion)
        animation->completion(finished);
}

void run(std::shared_ptr<Animation> animation, const View::Animations& animations)
{
    auto& r = recorder();
    // The clock reading when the call is made; the delay is counted from here.
    animation->startTime = RunLoop::main().now();
    r.open.push_back(animation);
    if (animations)
        animations();
    r.open.pop_back();
    // Added only after its block, so an animation started inside the block comes earlier in the
    // running list.
    r.running.push_back(animation);
    // A repeating animation never ends by itself.
    if (animation->options & AnimationOptions::Repeat)
        return;
    std::weak_ptr<Animation> weak = animation;
    // Ends at delay plus duration, clamped at 0: delay 0.2 and duration 0.3 fire 0.5 s later. The
    // timer holds the animation only weakly, so it keeps nothing alive.
    animation->timer = RunLoop::main().schedule(std::max(animation->delay + animation->duration, 0.0), [weak] {
        if (auto a = weak.lock())
            finish(a, true);
    });
}

std::shared_ptr<Animation> make(
    Animation::Kind kind, double duration, double delay, unsigned options, View::Completion completion)
{
    auto a = std::make_shared<Animation>();
    a->kind = kind;
    a->duration = duration;
    a->delay = delay;
    a->options = options;
    a->completion = std::move(completion);
    return a;
}

} // namespace

const std::vector<std::shared_ptr<Animation>>& runningAnimations()
{
    return recorder().running;
}

namespace animation {

bool recording()
{
    const auto& open = recorder().open;
    // A null top, pushed by performWithoutAnimation, turns recording off even inside an outer
    // animations block.
    return !open.empty() && open.back();
}

void record(View& view, AnimatedProperty property, const AnimatedValue& from, const AnimatedValue& to)
{
    auto& r = recorder();
    if (!recording())
        return;
    Animation& a = *r.open.back();
    for (auto& change : a.changes) {
        // A second change to the same property in the same keyframe keeps the first `from` and
        // takes the new `to`: alpha 1 to 0.5, then 0.5 to 0, records 1 to 0.
        if (change.view == &view && change.property == property && change.relativeStart == r.keyframeStart) {
            change.to = to;
            return;
        }
    }
    a.changes.push_back({&view, property, from, to, r.keyframeStart, r.keyframeDuration});
}

void forget(View& view)
{
    // Only running animations are searched; an animation whose block is still open keeps its
    // changes to the view.
    for (auto& a : recorder().running)
        std::erase_if(a->changes, [&](const AnimatedChange& c) { return c.view == &view; });
}

} // namespace animation

void View::animate(double duration, Animations animations, Completion completion)
{
    animate(duration, 0, AnimationOptions::None, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, Animations animations, Completion completion)
{
    run(make(Animation::Kind::Basic, duration, delay, options, std::move(completion)), animations);
}

void View::animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
    unsigned options, Animations animations, Completion completion)
{
    auto a = make(Animation::Kind::Spring, duration, delay, options, std::move(completion));
    a->dampingRatio = dampingRatio;
    a->initialVelocity = initialVelocity;
    run(a, animations);
}

void View::animateKeyframes(
    double duration, double delay, unsigned options, Animations animations, Completion completion)
{
    run(make(Animation::Kind::Keyframes, duration, delay, options, std::move(completion)), animations);
}

void View::addKeyframe(double relativeStartTime, double relativeDuration, Animations animations)
{
    auto& r = recorder();
    // Restored afterwards, so a nested addKeyframe leaves the outer range in place. The inner
    // values are stored as given, not scaled into the outer range.
    const double start = r.keyframeStart, length = r.keyframeDuration;
    r.keyframeStart = relativeStartTime;
    r.keyframeDuration = relativeDuration;
    if (animations)
        animations();
    r.keyframeStart = start;
    r.keyframeDuration = length;
}

void View::performWithoutAnimation(const Animations& changes)
{
    auto& open = recorder().open;
    open.push_back(nullptr);
    if (changes)
        changes();
    open.pop_back();
}

void View::removeAllAnimations()
{
    // Copy: completions may start new animations.
    auto running = recorder().running;
    for (const auto& a : running) {
        auto touches = [this](const AnimatedChange& c) { return c.view == this; };
        // Only animations with a change on this view are ended; their changes to other views stay.
        if (std::none_of(a->changes.begin(), a->changes.end(), touches))
            continue;
        std::erase_if(a->changes, touches);
        // Without this, the natural-end timer could finish the animation with true before the
        // posted end runs.
        RunLoop::main().cancel(a->timer);
        // The platform reports the end on a later turn, never inside the caller's code.
        std::weak_ptr<Animation> weak = a;
        // If the animation has already finished by then, finish finds it gone from the running
        // list and does nothing.
        RunLoop::main().post([weak] {
            if (auto live = weak.lock())
                finish(live, false);
        });
    }
}

} // namespace kit
