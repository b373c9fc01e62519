#pragma once
// What text fields and text views share with the keyboard: the traits it shows itself with, the
// two things it does (type text at the end, delete the last character) and what of the input must
// stay in sight while typing. Positions count
// UTF-16 code units, as the app's should-change hooks expect. The keyboard itself hooks in with
// setFirstResponderObserver: it hears of every view that becomes or stops being first responder.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Geometry.h"

#include <functional>
#include <string>
#include <string_view>

namespace kit {

class View;

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
    Twitter,
    WebSearch,
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// Posted (no user info) after the user changed the text of a text field or a text view.
inline constexpr const char* TextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* TextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

class TextInput {
public:
    virtual ~TextInput() = default;

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const { return secureTextEntry_; }
    virtual void setSecureTextEntry(bool secure) { secureTextEntry_ = secure; }

    // As the keyboard types: at the end of the text, through the should-change hook.
    virtual void insertText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    virtual bool hasText() const = 0;
    // In the view's own coordinates: what must show while typing (a field whole, a text view the
    // line the caret stands on); empty for nothing (a web page keeps its own caret in sight).
    virtual Rect typingRect() const { return {}; }

private:
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool secureTextEntry_ = false;
};

// One observer (the keyboard); an empty function removes it.
void setFirstResponderObserver(std::function<void(View& view, bool isFirstResponder)> observer);

namespace text {

// The UTF-16 range of the last character (a surrogate pair counts as one); empty for no text.
Range lastCharacter(std::string_view text);
// The text with the UTF-16 range replaced.
std::string replacing(std::string_view text, Range range, std::string_view replacement);

} // namespace text
} // namespace kit
