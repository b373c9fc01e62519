/*
 * Holds the enabled, selected and highlighted flags, folds them into one state bitmask, and calls
 * the virtual stateDidChange only when a flag really changes. Touch handling follows one touch
 * sequence at a time: touchesBegan highlights and sends TouchDown, moves update the highlight and
 * send drag events, and an end or a cancel clears the highlight before sending its event. Actions
 * are stored with the event mask they answer to and an id for removing them.
 */
#include "kit/ui/controls/Control.h"

#include "kit/ui/Touch.h"

#include <algorithm>

namespace kit {

Control::Control(const Rect& frame) : View(frame)
{
}

void Control::setEnabled(bool enabled)
{
    // Setting a flag to the value it already has triggers no redraw and no subclass update.
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Flags combine: a highlighted, selected control reports both bits, which Button then looks up
    // as a map key of its own.
    unsigned s = ControlState::Normal;
    if (highlighted_)
        s |= ControlState::Highlighted;
    if (!enabled_)
        s |= ControlState::Disabled;
    if (selected_)
        s |= ControlState::Selected;
    return s;
}

void Control::stateDidChange()
{
    setNeedsDisplay();
    setNeedsLayout();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment alignment)
{
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment alignment)
{
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

Control::ActionId Control::addTarget(Action action, unsigned events)
{
    // An empty action or an empty event mask is refused with id 0, and nothing is stored.
    if (!action || !events)
        return 0;
    targets_.push_back({nextId_, events, std::move(action)});
    return nextId_++;
}

void Control::removeTarget(ActionId id)
{
    // An id that is not registered, or was already removed, changes nothing.
    std::erase_if(targets_, [&](const Target& t) { return t.id == id; });
}

bool Control::hasActions(unsigned events) const
{
    return std::any_of(targets_.begin(), targets_.end(), [&](const Target& t) { return t.events & events; });
}

void Control::sendActions(unsigned events)
{
    // A copy, and a strong hold on the control: an action may remove targets or the control itself.
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    const auto targets = targets_;
    for (const Target& t : targets)
        if (t.events & events)
            t.action(*this);
}

std::shared_ptr<View> Control::hitTest(Point point)
{
    // A disabled control answers no hit test, so neither it nor its subviews receive the touch.
    return enabled_ ? View::hitTest(point) : nullptr;
}

bool Control::insideFor(const Touch& touch) const
{
    return pointInside(touch.location(this));
}

void Control::touchesBegan(const Touches& touches)
{
    // A second touch while one is being tracked is ignored, as is any touch on a disabled control.
    if (tracking_ || !enabled_)
        return;
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    sendActions(touches.front()->tapCount() > 1 ? ControlEvents::TouchDown | ControlEvents::TouchDownRepeat
                                                : ControlEvents::TouchDown);
}

void Control::touchesMoved(const Touches& touches)
{
    if (!tracking_)
        return;
    const bool inside = insideFor(*touches.front());
    unsigned events = inside ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    // Enter and Exit are added only on the move that crosses the edge, on top of the inside or
    // outside drag event.
    if (inside != touchInside_)
        events |= inside ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActions(events);
}

void Control::touchesEnded(const Touches& touches)
{
    if (!tracking_)
        return;
    // The hold lasts through touchEndedInside and the actions, either of which may drop the other
    // references to the control.
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    const bool inside = insideFor(*touches.front());
    tracking_ = false;
    touchInside_ = false;
    // Tracking and the highlight are cleared before the enabled check, so a control disabled
    // mid-touch still loses its highlight.
    setHighlighted(false);
    // A control switched off or hidden while the finger was down sends nothing.
    if (!enabled_ || isHidden())
        return;
    // The subclass hook runs before the TouchUpInside actions are sent.
    if (inside)
        touchEndedInside(*touches.front());
    sendActions(inside ? ControlEvents::TouchUpInside : ControlEvents::TouchUpOutside);
}

void Control::touchesCancelled(const Touches&)
{
    if (!tracking_)
        return;
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    // Only a tracked touch sends TouchCancel, and a cancelled touch sends no up event.
    sendActions(ControlEvents::TouchCancel);
}

} // namespace kit
