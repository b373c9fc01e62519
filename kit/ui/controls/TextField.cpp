/*
 * A single-line editable text control that draws itself: setters store a property and ask for
 * redraw, layout or a new intrinsic size as each needs, the rect-for-bounds methods split the
 * bounds between left view, text, clear button and right view, and draw and layoutSubviews use
 * those rects. Editing starts when the field becomes first responder, which sets editing_ and
 * flips the view modes. Keyboard input comes through insertText and deleteBackward, each change
 * offered to the delegate with its UTF-16 range first. Every accepted change goes through
 * userChanged, which sets the text and then tells action targets and the notification center, in
 * that order.
 */
#include "kit/ui/controls/TextField.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextMeasure.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/Touch.h"
#include "kit/ui/controls/Caret.h"

#include <cmath>

namespace kit {
namespace {

// Appended once per character of the text when secure entry is on.
constexpr const char* dot = "\u2022";
const Color placeholderGrey = Color::white(0.7);

// Inset of the text from the left and the right edge for each border style; intrinsicContentSize
// adds it twice.
double padding(TextBorderStyle style)
{
    switch (style) {
    case TextBorderStyle::None:
        return 0;
    case TextBorderStyle::Line:
    case TextBorderStyle::Bezel:
        return 2;
    case TextBorderStyle::RoundedRect:
        return 7;
    }
    return 0;
}

// One line of the font, centred vertically in the rectangle.
Rect lineIn(const Rect& r, const Font& font)
{
    const double h = std::ceil(font.lineHeight());
    return {r.minX(), r.midY() - h / 2, r.width(), h};
}

} // namespace

TextField::TextField(const Rect& frame) : Control(frame)
{
}

void TextField::setText(std::string text)
{
    // An unchanged text returns here, so no redraw, layout or size change follows.
    if (text == text_.get())
        return;
    text_.set(std::move(text));
    setNeedsDisplay();
    setNeedsLayout(); // the clear button follows the text
    invalidateIntrinsicContentSize();
}

ObservationToken TextField::observeText(std::function<void(const std::string&)> callback)
{
    return text_.observe(std::move(callback));
}

void TextField::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    attributedPlaceholder_.reset();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder)
{
    // placeholder_ keeps the plain string of the attributed one, so the emptiness test in draw and
    // the intrinsic width still work with it.
    placeholder_ = placeholder ? placeholder->string() : std::string();
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void TextField::setFont(const Font& font)
{
    font_ = font;
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void TextField::setTextColor(Color color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure)
{
    TextInput::setSecureTextEntry(secure);
    setNeedsDisplay();
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    borderStyle_ = style;
    setNeedsDisplay();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void TextField::setBackground(ImagePtr image)
{
    background_ = std::move(image);
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode mode)
{
    clearButtonMode_ = mode;
    setNeedsDisplay();
}

void TextField::replaceView(std::shared_ptr<View>& slot, std::shared_ptr<View> view)
{
    // The old view leaves the field before the slot takes the new one; a null view just empties
    // the slot.
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        addSubview(slot);
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    replaceView(leftView_, std::move(view));
}
void TextField::setRightView(std::shared_ptr<View> view)
{
    replaceView(rightView_, std::move(view));
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    leftViewMode_ = mode;
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode mode)
{
    rightViewMode_ = mode;
    setNeedsLayout();
}

bool TextField::shows(TextFieldViewMode mode) const
{
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

bool TextField::showsClearButton() const
{
    // An empty field never shows the clear button, whatever its mode.
    return hasText() && shows(clearButtonMode_);
}

// Geometry -------------------------------------------------------------------------------------

Rect TextField::borderRectForBounds(const Rect& bounds) const
{
    return bounds;
}

Rect TextField::leftViewRectForBounds(const Rect& bounds) const
{
    if (!leftView_)
        return {};
    const Size s = leftView_->frame().size;
    return {bounds.minX(), bounds.midY() - s.height / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& bounds) const
{
    if (!rightView_)
        return {};
    const Size s = rightView_->frame().size;
    return {bounds.maxX() - s.width, bounds.midY() - s.height / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& bounds) const
{
    // The button sits 6 points from the right edge, or just left of a right view that shows; e.g.
    // bounds 200 by 30 with no right view give the disc at x 175, y 5.5, 19 by 19.
    double right = bounds.maxX() - 6;
    if (rightView_ && shows(rightViewMode_))
        right = rightViewRectForBounds(bounds).minX();
    return {right - clearButtonSize, bounds.midY() - clearButtonSize / 2, clearButtonSize, clearButtonSize};
}

Rect TextField::textRectForBounds(const Rect& bounds) const
{
    const double pad = padding(borderStyle_);
    double left = bounds.minX() + pad, right = bounds.maxX() - pad;
    if (leftView_ && shows(leftViewMode_))
        left = leftViewRectForBounds(bounds).maxX();
    // The clear button, when shown, takes the right edge of the text before a right view does, as
    // it sits left of that view.
    if (showsClearButton())
        right = clearButtonRectForBounds(bounds).minX();
    else if (rightView_ && shows(rightViewMode_))
        right = rightViewRectForBounds(bounds).minX();
    // Width is clamped at zero when the side views overlap.
    return {left, bounds.minY(), std::max(0.0, right - left), bounds.height()};
}

Rect TextField::editingRectForBounds(const Rect& bounds) const
{
    return textRectForBounds(bounds);
}
Rect TextField::placeholderRectForBounds(const Rect& bounds) const
{
    return textRectForBounds(bounds);
}

Size TextField::intrinsicContentSize() const
{
    const std::string shown = hasText() ? displayedText() : placeholder_;
    double width = measureText(shown, font_, INFINITY).width + 2 * padding(borderStyle_);
    // Side views count whenever their mode is not Never, so the size does not change as editing
    // starts or ends.
    if (leftView_ && leftViewMode_ != TextFieldViewMode::Never)
        width += leftView_->frame().width();
    if (rightView_ && rightViewMode_ != TextFieldViewMode::Never)
        width += rightView_->frame().width();
    const double extra = borderStyle_ == TextBorderStyle::RoundedRect ? 12
        : borderStyle_ == TextBorderStyle::None                       ? 0
                                                                      : 4;
    // e.g. RoundedRect with a text 50.2 wide and a line height of 20.3: width 50.2 + 14 = 64.2,
    // rounded to 65; height 21 + 12 = 33.
    return {std::ceil(width), std::ceil(font_.lineHeight()) + extra};
}

void TextField::layoutSubviews()
{
    if (leftView_) {
        // Frames keep the view's own current size, so a side view must be sized before it is set.
        leftView_->setFrame(leftViewRectForBounds(bounds()));
        leftView_->setHidden(!shows(leftViewMode_));
    }
    if (rightView_) {
        rightView_->setFrame(rightViewRectForBounds(bounds()));
        rightView_->setHidden(!shows(rightViewMode_));
    }
}

// Drawing --------------------------------------------------------------------------------------

std::string TextField::displayedText() const
{
    if (!isSecureTextEntry())
        return text_.get();
    std::string dots;
    // Counts bytes that are not UTF-8 continuation bytes, one dot per code point; "é" is two bytes
    // and gives one dot.
    for (unsigned char c : text_.get())
        if ((c & 0xC0) != 0x80)
            dots += dot;
    return dots;
}

void TextField::draw(Canvas& canvas, const Rect&)
{
    const Rect& b = bounds();
    // A RoundedRect field paints its own white card and never draws the background image.
    if (borderStyle_ == TextBorderStyle::RoundedRect) {
        canvas.fill(Path::roundedRect(b, 5), Color::white(1));
        Path edge = Path::roundedRect(b.insetBy(0.5, 0.5), 5);
        edge.lineWidth = 1;
        canvas.stroke(edge, Color::white(0.8));
    } else {
        if (background_)
            canvas.drawImage(*background_, borderRectForBounds(b));
        if (borderStyle_ != TextBorderStyle::None)
            canvas.stroke(
                b.insetBy(0.5, 0.5), borderStyle_ == TextBorderStyle::Line ? Color{0, 0, 0, 1} : Color::white(0.6), 1);
    }

    // While editing, the text is clipped at the edge rather than truncated with an ellipsis.
    TextStyle style{font_, textColor_, alignment_, 1, editing_ ? LineBreakMode::Clip : LineBreakMode::TruncateTail};
    const std::string shown = displayedText();
    Rect line = lineIn(editing_ ? editingRectForBounds(b) : textRectForBounds(b), font_);
    canvas.save();
    if (editing_) {
        // Typing goes on at the end, where the caret stands: a text wider than its room slides
        // left to keep both in sight, cut at the room's edges.
        canvas.clip(Rect{line.minX(), b.minY(), line.width(), b.height()});
        // The caret's width is added so it fits after the last character.
        const double width = measureText(shown, font_, INFINITY).width + caretWidth;
        if (width > line.width()) {
            // The line is moved so its right end meets the room's right edge; e.g. a room 100 wide
            // at x 10 and a width of 130 give a line at x -20, 131 wide. Left alignment keeps that
            // offset from being undone.
            line = {line.maxX() - width, line.minY(), std::ceil(width) + 1, line.height()};
            style.alignment = TextAlignment::Left;
        }
    }
    if (hasText()) {
        canvas.drawText(shown, line, style);
    } else if (!placeholder_.empty()) {
        style.color = placeholderGrey;
        // The placeholder uses its own rect, not the shifted editing line.
        const Rect r = lineIn(placeholderRectForBounds(b), font_);
        if (attributedPlaceholder_)
            canvas.drawText(*attributedPlaceholder_, r, style);
        else
            canvas.drawText(placeholder_, r, style);
    }
    if (editing_)
        drawCaret(canvas, AttributedString(shown), style, line, tintColor());
    // Restored before the clear button is drawn, so the text clip does not cut the button.
    canvas.restore();

    if (showsClearButton()) {
        // A grey disc with a white cross.
        const Rect r = clearButtonRectForBounds(b);
        canvas.fill(Path::oval(r), Color::white(0.7));
        Path cross;
        const Rect in = r.insetBy(r.width() * 0.3, r.height() * 0.3);
        cross.moveTo(in.origin);
        cross.lineTo({in.maxX(), in.maxY()});
        cross.moveTo({in.maxX(), in.minY()});
        cross.lineTo({in.minX(), in.maxY()});
        cross.lineWidth = 1.5;
        canvas.stroke(cross, Color::white(1));
    }
}

// Editing --------------------------------------------------------------------------------------

bool TextField::canBecomeFirstResponder()
{
    // A disabled field never starts editing; otherwise the delegate decides, and without one the
    // answer is yes.
    if (!isEnabled())
        return false;
    auto d = delegate();
    return !d || d->textFieldShouldBeginEditing(*this);
}

bool TextField::canResignFirstResponder()
{
    auto d = delegate();
    return !d || d->textFieldShouldEndEditing(*this);
}

void TextField::didBecomeFirstResponder()
{
    // editing_ is set before the delegate and the action targets hear of it, so they see isEditing
    // true and the modes already switched.
    editing_ = true;
    setNeedsDisplay();
    setNeedsLayout();
    if (auto d = delegate())
        d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvents::EditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    editing_ = false;
    setNeedsDisplay();
    setNeedsLayout();
    if (auto d = delegate())
        d->textFieldDidEndEditing(*this);
    sendActions(ControlEvents::EditingDidEnd);
}

void TextField::touchEndedInside(const Touch& touch)
{
    if (editing_ && showsClearButton()) {
        // A little more than the drawn disc, as a fingertip is wide.
        const Rect r = clearButtonRectForBounds(bounds()).insetBy(-6, -6);
        if (r.contains(touch.location(this))) {
            auto d = delegate();
            if (!d || d->textFieldShouldClear(*this))
                userChanged({});
            // A tap on the button is used up even when the delegate refuses the clear.
            return;
        }
    }
    if (!editing_)
        becomeFirstResponder();
}

void TextField::userChanged(std::string text)
{
    // Holds the field alive through the actions and notification below, should one of them drop
    // the last other reference.
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    setText(std::move(text));
    sendActions(ControlEvents::EditingChanged);
    NotificationCenter::defaultCenter().post(TextFieldTextDidChangeNotification);
}

void TextField::insertText(std::string_view typed)
{
    // Only a lone line break counts as Return; one inside pasted text is stripped below.
    if (typed == "\n") {
        auto d = delegate();
        if (d && !d->textFieldShouldReturn(*this))
            return;
        // Read before sending, so the field resigns whenever a target was registered at the time,
        // even one that removes itself while handling the event.
        const bool endsEditing = hasActions(ControlEvents::EditingDidEndOnExit);
        sendActions(ControlEvents::EditingDidEndOnExit);
        if (endsEditing)
            resignFirstResponder();
        return;
    }
    // One line: line breaks in pasted text become nothing.
    std::string line;
    // e.g. "a\r\nb" becomes "ab"; input that is only line breaks changes nothing.
    for (char c : typed)
        if (c != '\n' && c != '\r')
            line += c;
    if (line.empty())
        return;
    const std::string& now = text_.get();
    // The insertion point is the end, counted in UTF-16 units: "héllo" gives location 5, length 0.
    const Range range{utf16::length(now), 0};
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, range, line))
        return;
    userChanged(now + line);
}

void TextField::deleteBackward()
{
    const std::string& now = text_.get();
    if (now.empty())
        return;
    // A surrogate pair is removed as one character.
    const Range range = text::lastCharacter(now);
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharacters(*this, range, {}))
        return;
    userChanged(text::replacing(now, range, {}));
}

} // namespace kit
