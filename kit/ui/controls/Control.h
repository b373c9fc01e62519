#pragma once
// The base of views that turn touches into actions: buttons, text fields, page dots. A control is
// enabled, selected and highlighted; while a finger is on it, it tracks the touch and sends the
// actions registered for each event (touch down, up inside, up outside, value changed, editing).
// A disabled control takes no touches: they go to whatever lies beneath it.
#include "kit/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kit {

// Combine with |.
struct ControlEvents {
    enum : unsigned {
        TouchDown = 1 << 0,
        TouchDownRepeat = 1 << 1,
        TouchDragInside = 1 << 2,
        TouchDragOutside = 1 << 3,
        TouchDragEnter = 1 << 4,
        TouchDragExit = 1 << 5,
        TouchUpInside = 1 << 6,
        TouchUpOutside = 1 << 7,
        TouchCancel = 1 << 8,
        ValueChanged = 1 << 12,
        EditingDidBegin = 1 << 16,
        EditingChanged = 1 << 17,
        EditingDidEnd = 1 << 18,
        EditingDidEndOnExit = 1 << 19,
        AllTouchEvents = 0x0FFF,
        AllEditingEvents = 0xF0000,
        AllEvents = 0xFFFFFFFF,
    };
};

// Combine with |; Normal is the absence of the others.
struct ControlState {
    enum : unsigned { Normal = 0, Highlighted = 1 << 0, Disabled = 1 << 1, Selected = 1 << 2 };
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using ActionId = std::uint64_t;

    explicit Control(const Rect& frame = {});

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    unsigned state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment alignment);

    // The action runs for each of the events; the id removes it again.
    ActionId addTarget(Action action, unsigned events);
    void removeTarget(ActionId id);
    // Whether any action is registered for one of the events.
    bool hasActions(unsigned events) const;
    // Runs, in the order they were added, the actions registered for any of the events.
    void sendActions(unsigned events);

    bool isTracking() const { return tracking_; }
    // Whether the tracked finger is inside the control now.
    bool isTouchInside() const { return touchInside_; }

    std::shared_ptr<View> hitTest(Point point) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    // After enabled, selected or highlighted changed.
    virtual void stateDidChange();
    // A tap that ends inside; text fields start editing here.
    virtual void touchEndedInside(const Touch&) {}

private:
    struct Target {
        ActionId id;
        unsigned events;
        Action action;
    };
    bool insideFor(const Touch& touch) const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;
    std::vector<Target> targets_;
    ActionId nextId_ = 1;
    bool tracking_ = false;
    bool touchInside_ = false;
};

} // namespace kit
