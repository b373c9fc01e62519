#pragma once
// Multi-line editable text in a scroll view, on white. The text is drawn from the top, inside
// textContainerInset and a padding of 5 points on each side, wrapped at the width; the content
// size follows the text (its height, and the view's width). With scrolling off the view's natural
// height is that content height, so it grows with its text. A tap makes an editable view the first
// responder; typing goes through the should-change hook (UTF-16 range), and only the user's changes
// reach did-change and the text-did-change notification. A scrolling view keeps the caret's line in
// sight as the user types and as the view changes size while editing.
#include "kit/foundation/Observable.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/controls/TextInput.h"

namespace kit {

class TextView;

// Optional operations: each default is the platform's.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeText(TextView&, Range, const std::string& /*replacement*/) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

class TextView : public ScrollView, public TextInput {
public:
    static constexpr double lineFragmentPadding = 5;

    explicit TextView(const Rect& frame = {});

    const std::string& text() const { return text_.get(); }
    // From code: no delegate question, no did-change; observers still hear of it.
    void setText(std::string text);
    // The current text first, then every change.
    ObservationToken observeText(std::function<void(const std::string&)> callback);
    // What a kind of text view draws while its text is empty (a placeholder), so that finders read
    // it as a person does; none here.
    virtual std::string placeholderShown() const { return {}; }

    const Font& font() const { return style_.font; }
    void setFont(const Font& font);
    Color textColor() const { return style_.color; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const EdgeInsets& insets);
    bool isEditable() const { return editable_; }
    void setEditable(bool editable);

    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }

    bool isEditing() const { return isFirstResponder(); }
    // Where the text is drawn, in content coordinates.
    Rect textRect() const;

    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return !text_.get().empty(); }
    // The caret's line (typing happens at the end of the text) with the insets above and below it.
    Rect typingRect() const override;

    bool canBecomeFirstResponder() override;
    bool canResignFirstResponder() override;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void draw(Canvas& canvas, const Rect& rect) override;
    void touchesBegan(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void sizeDidChange(Size oldSize) override;

private:
    // The content height for a view of the given width.
    double contentHeight(double width) const;
    void textChanged();
    void userChanged(std::string text);
    void keepCaretInSight();

    Observable<std::string> text_;
    TextStyle style_{Font::systemFont(12), {0, 0, 0, 1}, TextAlignment::Natural, 0, LineBreakMode::WordWrap};
    EdgeInsets textContainerInset_{8, 0, 8, 0};
    bool editable_ = true;
    bool touching_ = false;
    std::weak_ptr<TextViewDelegate> textDelegate_;
};

} // namespace kit
