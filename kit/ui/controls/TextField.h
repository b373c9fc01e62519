#pragma once
// A single line of editable text. A tap makes it the first responder (editing); the keyboard types
// through insertText and deleteBackward, each change asked of the delegate first with its UTF-16
// range. Return asks should-return and then sends EditingDidEndOnExit (resigning when someone
// listens for it). Secure entry shows a dot per character. The placeholder shows while the text is
// empty. Left and right views and the clear button show by their modes.
#include "kit/foundation/Observable.h"
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/TextInput.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {

class TextField;

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// Optional operations: each default is the platform's.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharacters(TextField&, Range, const std::string& /*replacement*/) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

class TextField : public Control, public TextInput {
public:
    static constexpr double clearButtonSize = 19;

    explicit TextField(const Rect& frame = {});

    const std::string& text() const { return text_.get(); }
    // From code: no delegate question, no editing events; observers still hear of it.
    void setText(std::string text);
    // The current text first, then every change.
    ObservationToken observeText(std::function<void(const std::string&)> callback);

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    void setSecureTextEntry(bool secure) override;

    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    // Drawn stretched over the bounds unless the border style is RoundedRect.
    const ImagePtr& background() const { return background_; }
    void setBackground(ImagePtr image);

    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    View* leftView() const { return leftView_.get(); }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    View* rightView() const { return rightView_.get(); }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    bool isEditing() const { return editing_; }

    // Where things go; subclasses move the text (an app field insets it).
    virtual Rect borderRectForBounds(const Rect& bounds) const;
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;

    // TextInput: a line break is Return.
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.get().empty(); }
    Rect typingRect() const override { return bounds(); }

    bool canBecomeFirstResponder() override;
    bool canResignFirstResponder() override;

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void draw(Canvas& canvas, const Rect& rect) override;

    // What the field shows for its text: the text, or a dot per character when secure.
    std::string displayedText() const;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchEndedInside(const Touch& touch) override;

private:
    bool shows(TextFieldViewMode mode) const;
    bool showsClearButton() const;
    // A change the user made, after the delegate agreed.
    void userChanged(std::string text);
    void replaceView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);

    Observable<std::string> text_;
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_{0, 0, 0, 1};
    TextAlignment alignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ImagePtr background_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
};

} // namespace kit
