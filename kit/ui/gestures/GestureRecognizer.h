#pragma once
// The base of gesture recognisers. A recogniser attached to a view sees the touches that land on
// that view or its subviews before the view itself does. Subclasses watch the touches and move the
// state: a discrete gesture (a tap) goes from Possible to Recognized; a continuous one (a pan) goes
// Began, Changed..., Ended; either may fail. Actions run on Began, Changed, Ended/Recognized and
// Cancelled. When one recogniser begins, the others sharing its touches fail (unless the delegate
// lets them run together) and, with cancelsTouchesInView, the view's touches are cancelled. A
// recogniser that must wait for another to fail begins only once that one has failed.
#include "kit/graphics/Geometry.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

// Optional operations: each default is the platform's.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&)
    {
        return false;
    }
    // Whether the other recogniser, in the same gesture, must wait until this one has failed.
    virtual bool gestureRecognizerShouldBeRequiredToFailBy(GestureRecognizer& /*self*/, GestureRecognizer& /*other*/)
    {
        return false;
    }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    void addTarget(Action action);
    GestureState state() const { return state_; }
    View* view() const { return view_; }

    bool isEnabled() const { return enabled_; }
    // Turning it off ends a gesture under way (cancelled once begun, else failed).
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centre of the touches being tracked, in the view's coordinates (null: the window's).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // The touches of this gesture, as they arrive.
    virtual void touchesBegan(const Touches&) {}
    virtual void touchesMoved(const Touches&) {}
    virtual void touchesEnded(const Touches&) {}
    virtual void touchesCancelled(const Touches&) {}

protected:
    void setState(GestureState state);
    // Back to Possible once a gesture is over: subclasses forget what they counted.
    virtual void reset() {}
    const Touches& trackedTouches() const { return touches_; }

private:
    friend class View;
    friend class GestureArena;
    void begin(GestureState state);
    void fireActions();
    // The recognisers this one waits on: those it was told to, and those whose delegate asks it to.
    std::vector<std::shared_ptr<GestureRecognizer>> requirements() const;
    bool waitsOn(const GestureRecognizer& other) const;
    bool blockedByRequirement() const;
    bool lostToRequirement() const;

    std::vector<Action> actions_;
    GestureState state_ = GestureState::Possible;
    GestureState pending_ = GestureState::Possible; // a beginning waiting for required failures
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool active_ = false; // in the current arena
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> required_;
    Touches touches_;
};

} // namespace kit
