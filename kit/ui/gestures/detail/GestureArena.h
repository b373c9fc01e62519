#pragma once
// Internal: the touches down and the recognisers taking part in the gesture under way. There is
// one stream of fingers for the whole app, so one arena.
#include "kit/ui/gestures/GestureRecognizer.h"
#include "kit/ui/Touch.h"

namespace kit {

class GestureArena {
public:
    static GestureArena& shared();

    // One step of the given touches (all in one phase) in the window: recognisers first, then views.
    void deliver(View& window, const Touches& touches);

    // From the recognisers' state changes.
    void recognized(GestureRecognizer& winner);
    void failed(GestureRecognizer& loser);
    void settle();
    void leave(GestureRecognizer& recognizer);
    // A recogniser taken off its view drops out; those that waited on it may go.
    void remove(GestureRecognizer& recognizer);
    // The recognisers taking part in the gesture under way.
    const std::vector<std::shared_ptr<GestureRecognizer>>& participants() const { return recognizers_; }

private:
    void join(const std::shared_ptr<Touch>& touch);
    void cancelViewTouches(const GestureRecognizer& winner);

    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    Touches down_;
};

} // namespace kit
