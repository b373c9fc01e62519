#pragma once
// The on-screen keyboard. It hears of every view that becomes or stops being first responder (see
// TextInput.h): when a text field or text view takes the focus it slides up from the bottom of the
// screen, and when none has it any more it slides down. Each move posts the platform's will/did
// notifications with the frames before and after (in screen coordinates) and the duration.
//
// It shows the keys the focused input asks for: a number pad (digits and delete) for the number
// pad type, else letters with the return key titled as the input's return key type asks.
//
// Height: 216 points, the platform's default keyboard on a 375-point-wide phone, whatever the
// screen (we draw the Latin layout; Chinese candidates are not shown, so the taller 253-point
// variant is not used).
//
// Typing goes to the key window's first responder exactly as keys would: through its should-change
// hook; the simulator's keys and scripts and the tests' typing all come this way. What
// is being typed stays in sight (TypingInSight.h): on the turn after the input takes the focus and
// after each change the user makes, once the screens have laid themselves out for the keyboard.
// Keyboard::shared() must be made once at start-up (the application's launch does it; a screen test
// does it itself) so that it hears of the first responders. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/graphics/Geometry.h"
#include "kit/ui/controls/TypingInSight.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class View;
class Window;

inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// User info keys: frames are objects {"x", "y", "width", "height"}; the duration is in seconds.
inline constexpr const char* KeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// Reading a keyboard notification's user info; a missing entry reads as an empty rectangle or 0.
Rect keyboardFrameBegin(const Value& userInfo);
Rect keyboardFrameEnd(const Value& userInfo);
double keyboardAnimationDuration(const Value& userInfo);

class Keyboard {
public:
    static constexpr double height = 216;
    static constexpr double animationDuration = 0.25;

    static Keyboard& shared();
    ~Keyboard();

    // Up (or going up) for a first responder.
    bool isVisible() const { return visible_; }
    // Where the keyboard is when up, in screen coordinates.
    static Rect shownFrame();
    Window& window() { return *window_; }

    // Each answers false, and does nothing, when no text input is the key window's first responder.
    bool type(std::string_view utf8);
    bool deleteBackward();
    // Return: a line break, which a text field takes as its return key.
    bool pressReturn();
    // The caps of the keys it shows, row by row as drawn; "" is a gap without a key.
    std::vector<std::vector<std::string>> keyCaps() const;

private:
    Keyboard();
    void focusChanged(View& view, bool isFirstResponder);
    void hideUnlessFocused();
    void move(bool show);
    void queueReveal();
    void reveal();

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> keys_;
    std::weak_ptr<View> input_;
    bool visible_ = false;
    TypingInSight inSight_;
    bool revealQueued_ = false;
    CancellableBag textChanges_;
};

} // namespace kit
