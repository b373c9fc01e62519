/*
 * Runs gesture recognisers and the process-wide arena that feeds them touches. The arena receives
 * each window's touches, hit-tests new ones and attaches them to every enabled recogniser on the
 * hit view and its ancestors. It forwards each recogniser its own touches, then gives the views
 * the touches no winner cancelled. setState moves a recogniser through its states, asking the
 * delegate and the failure requirements before a beginning. The arena then fails rivals, releases
 * waiters when a recogniser fails, and resets finished recognisers once no finger is down.
 * Recognisers keep themselves alive with shared_from_this while actions run, so they must be owned
 * by shared_ptr.
 */
#include "kit/ui/gestures/GestureRecognizer.h"

#include "kit/foundation/SharedState.h"
#include "kit/ui/gestures/detail/GestureArena.h"
#include "kit/ui/Touch.h"

#include <algorithm>

namespace kit {
namespace {

bool isOver(GestureState s)
{
    return s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed;
}

bool isUnderWay(GestureState s)
{
    return s == GestureState::Began || s == GestureState::Changed;
}

// True when at least one of `touches` is among `tracked`.
bool tracks(const Touches& touches, const Touches& tracked)
{
    return std::any_of(touches.begin(), touches.end(),
        [&](auto& t) { return std::find(tracked.begin(), tracked.end(), t) != tracked.end(); });
}

} // namespace

// GestureRecognizer ---------------------------------------------------------------------------

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(Action action)
{
    if (action)
        actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // The state change must come before enabled_ is cleared, because setState ignores any call
    // while disabled.
    if (!enabled && active_)
        setState(isUnderWay(state_) ? GestureState::Cancelled : GestureState::Failed);
    enabled_ = enabled;
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other)
{
    // Asking a recogniser to wait on itself is ignored.
    if (other && other.get() != this)
        required_.push_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (touches_.empty())
        return {};
    Point sum;
    for (auto& t : touches_) {
        const Point p = t->location(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    // Plain average of the tracked touches. Example: touches at (0,0) and (10,20) give (5,10).
    return {sum.x / double(touches_.size()), sum.y / double(touches_.size())};
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::requirements() const
{
    std::vector<std::shared_ptr<GestureRecognizer>> found;
    for (auto& weak : required_)
        if (auto r = weak.lock())
            found.push_back(std::move(r));
    // Beyond the explicit list, any participant in the arena whose delegate says this one must
    // wait on it counts too.
    for (auto& r : GestureArena::shared().participants()) {
        if (r.get() == this || std::find(found.begin(), found.end(), r) != found.end())
            continue;
        auto delegate = r->delegate_.lock();
        // The delegate takes non-const references, hence the const_cast.
        if (delegate && delegate->gestureRecognizerShouldBeRequiredToFailBy(*r, const_cast<GestureRecognizer&>(*this)))
            found.push_back(r);
    }
    return found;
}

bool GestureRecognizer::waitsOn(const GestureRecognizer& other) const
{
    auto all = requirements();
    return std::any_of(all.begin(), all.end(), [&](auto& r) { return r.get() == &other; });
}

// A required recogniser still deciding holds this one back; one not taking part counts as failed.
bool GestureRecognizer::blockedByRequirement() const
{
    auto all = requirements();
    return std::any_of(
        all.begin(), all.end(), [](auto& r) { return r->active_ && r->state_ == GestureState::Possible; });
}

bool GestureRecognizer::lostToRequirement() const
{
    auto all = requirements();
    // A required recogniser that began, changed or ended (Recognized is Ended) has won, so this
    // one can never begin.
    return std::any_of(all.begin(), all.end(),
        [](auto& r) { return r->active_ && (isUnderWay(r->state_) || r->state_ == GestureState::Ended); });
}

// A finished state is final until the arena resets the recogniser, and a disabled recogniser
// accepts no state change at all.
void GestureRecognizer::setState(GestureState next)
{
    // Changed repeats: every move of a continuous gesture is news.
    if (!enabled_ || (next == state_ && next != GestureState::Changed) || isOver(state_))
        return;
    if (state_ == GestureState::Possible) {
        // A beginning is vetoed by the delegate or by a requirement that already won. It is held
        // in pending_ while a requirement is still Possible; otherwise it happens now.
        if (next == GestureState::Began || next == GestureState::Ended) {
            auto delegate = delegate_.lock();
            if ((delegate && !delegate->gestureRecognizerShouldBegin(*this)) || lostToRequirement())
                return setState(GestureState::Failed);
            if (blockedByRequirement()) {
                pending_ = next;
                return;
            }
            return begin(next);
        }
        // From Possible, Changed and Cancelled mean nothing and are dropped; only Failed goes on.
        if (next != GestureState::Failed)
            return;
    } else if (next == GestureState::Possible || next == GestureState::Began) {
        return;
    }
    // Changed, Ended or Cancelled of a gesture under way; or a failure.
    auto keep = shared_from_this();
    state_ = next;
    if (next == GestureState::Failed) {
        pending_ = GestureState::Possible;
        // Lets recognisers waiting on this one's failure take their pending beginning.
        GestureArena::shared().failed(*this);
    } else {
        fireActions();
    }
    // Resets finished recognisers if no finger is down.
    GestureArena::shared().settle();
}

void GestureRecognizer::begin(GestureState state)
{
    auto keep = shared_from_this();
    pending_ = GestureState::Possible;
    state_ = state;
    // Rivals fail and view touches are cancelled before the actions run, so actions see the
    // settled outcome.
    GestureArena::shared().recognized(*this);
    fireActions();
    GestureArena::shared().settle();
}

void GestureRecognizer::fireActions()
{
    // A copy: an action may add targets.
    const auto actions = actions_;
    for (auto& action : actions)
        action(*this);
}

// GestureArena --------------------------------------------------------------------------------

// Never destroyed, like the other process-wide records of kit/ui: objects that live to the end of
// the process may still reach it while they go.
GestureArena& GestureArena::shared()
{
    // Deliberately leaked so that it stays reachable during static destruction.
    static auto* arena = new Remade<GestureArena>([] { return std::make_unique<GestureArena>(); });
    return arena->get();
}

void GestureArena::join(const std::shared_ptr<Touch>& touch)
{
    // Walks from the hit view up to the root, so a touch reaches recognisers on every ancestor
    // too.
    auto view = touch->view();
    for (View* v = view.get(); v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            if (!r->enabled_ || isOver(r->state_))
                continue;
            auto delegate = r->delegate_.lock();
            if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(*r, *touch))
                continue;
            r->touches_.push_back(touch);
            if (!r->active_) {
                r->active_ = true;
                // recognizers_ keeps the order of joining, which failed() relies on to release
                // waiters.
                recognizers_.push_back(r);
            }
        }
    }
}

void GestureArena::deliver(View& window, const Touches& touches)
{
    if (touches.empty())
        return;
    // The whole batch is treated as having the first touch's phase.
    const TouchPhase phase = touches.front()->phase();
    if (phase == TouchPhase::Began) {
        // A finger whose window is gone never lifts: it must not hold the gesture that starts now.
        std::erase_if(down_, [](auto& t) { return t->window_.expired(); });
        if (down_.empty()) {
            // A new sequence: recognisers left waiting from the last one that these touches do not
            // reach give up, which frees those that waited on them.
            for (auto& r : std::vector(recognizers_))
                r->touches_.clear();
            for (auto& t : touches) {
                t->window_ = window.weak_from_this();
                t->view_ = window.hitTest(t->location_);
                join(t);
            }
            for (auto& r : std::vector(recognizers_))
                if (r->touches_.empty() && r->state_ == GestureState::Possible)
                    r->setState(GestureState::Failed);
        } else {
            for (auto& t : touches) {
                t->window_ = window.weak_from_this();
                t->view_ = window.hitTest(t->location_);
                join(t);
            }
        }
        // down_ counts the fingers of the current sequence; settle does nothing while it is
        // non-empty.
        down_.insert(down_.end(), touches.begin(), touches.end());
    }

    // Iterates a copy, because state changes made by a recogniser can make the arena remove
    // entries from recognizers_.
    for (auto& r : std::vector(recognizers_)) {
        if (!r->active_ || isOver(r->state_) || !tracks(touches, r->touches_))
            continue;
        // Each recogniser sees only the touches it tracks. Example: it tracks A, and the batch
        // holds A and B, so it gets {A}.
        Touches mine;
        for (auto& t : touches)
            if (std::find(r->touches_.begin(), r->touches_.end(), t) != r->touches_.end())
                mine.push_back(t);
        switch (phase) {
        case TouchPhase::Began:
            r->touchesBegan(mine);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            r->touchesMoved(mine);
            break;
        case TouchPhase::Ended:
            r->touchesEnded(mine);
            break;
        case TouchPhase::Cancelled:
            r->touchesCancelled(mine);
            break;
        }
    }

    // Then the views, each with its own touches, unless a recogniser took them.
    std::vector<std::pair<std::shared_ptr<View>, Touches>> byView;
    for (auto& t : touches) {
        auto view = t->view();
        // Touches taken by a recogniser that cancels view touches are no longer delivered to
        // views.
        if (!view || t->cancelledForView_)
            continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](auto& e) { return e.first == view; });
        if (it == byView.end())
            byView.push_back({view, {t}});
        else
            it->second.push_back(t);
    }
    for (auto& [view, group] : byView) {
        switch (phase) {
        case TouchPhase::Began:
            view->touchesBegan(group);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            view->touchesMoved(group);
            break;
        case TouchPhase::Ended:
            view->touchesEnded(group);
            break;
        case TouchPhase::Cancelled:
            view->touchesCancelled(group);
            break;
        }
    }

    // Lifted touches leave down_ before settle, so the last lift lets finished recognisers reset.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        std::erase_if(down_, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
    settle();
}

void GestureArena::cancelViewTouches(const GestureRecognizer& winner)
{
    for (auto& t : winner.touches_) {
        if (t->cancelledForView_)
            continue;
        // Marked even when already lifted, so the view receives no further phases of that touch.
        t->cancelledForView_ = true;
        // A touch already lifted has nothing left to cancel.
        if (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled)
            continue;
        if (auto view = t->view())
            view->touchesCancelled({t});
    }
}

void GestureArena::recognized(GestureRecognizer& winner)
{
    if (winner.cancelsTouchesInView_)
        cancelViewTouches(winner);
    for (auto& r : std::vector(recognizers_)) {
        if (r.get() == &winner || isOver(r->state_))
            continue;
        // A recogniser that required the winner to fail can no longer succeed. Recognisers already
        // under way keep running unless they wait on the winner. Possible ones fail unless a
        // delegate lets them run together with the winner.
        const bool waitsOnWinner = r->waitsOn(winner);
        auto d1 = winner.delegate_.lock(), d2 = r->delegate_.lock();
        const bool together = (d1 && d1->gestureRecognizerShouldRecognizeSimultaneously(winner, *r)) ||
            (d2 && d2->gestureRecognizerShouldRecognizeSimultaneously(*r, winner));
        if (waitsOnWinner || (!together && r->state_ == GestureState::Possible))
            r->setState(GestureState::Failed);
    }
}

void GestureArena::failed(GestureRecognizer&)
{
    // Those that waited may go now, in the order they joined.
    for (auto& r : std::vector(recognizers_)) {
        // Only a Possible recogniser with a held beginning whose requirements have all stopped
        // blocking is released; setState re-checks lostToRequirement.
        if (r->state_ != GestureState::Possible || r->pending_ == GestureState::Possible || r->blockedByRequirement())
            continue;
        const GestureState next = r->pending_;
        r->pending_ = GestureState::Possible;
        r->setState(next);
    }
}

void GestureArena::settle()
{
    // While any finger is down, finished recognisers keep their state so they take no more touches
    // in this sequence.
    if (!down_.empty())
        return;
    // With no finger down, gestures that are over start again from Possible.
    for (auto& r : std::vector(recognizers_)) {
        if (!isOver(r->state_))
            continue;
        leave(*r);
    }
}

void GestureArena::remove(GestureRecognizer& r)
{
    // A recogniser outside the arena has nothing to undo.
    if (!r.active_)
        return;
    leave(r);
    // After leave, r is inactive and no longer blocks anyone, so waiters may proceed as if it had
    // failed.
    failed(r);
}

void GestureArena::leave(GestureRecognizer& r)
{
    // erase_if may release the arena's reference, which could be the last one.
    auto keep = r.shared_from_this();
    std::erase_if(recognizers_, [&](auto& e) { return e.get() == &r; });
    r.active_ = false;
    r.state_ = GestureState::Possible;
    r.pending_ = GestureState::Possible;
    r.touches_.clear();
    // Subclasses clear their own counters only after the shared fields are back to Possible.
    r.reset();
}

} // namespace kit
