/*
 * A scrolling, multi-line editable text view that keeps its content size equal to the height of
 * its wrapped text. textChanged recomputes that size and is called from the constructor, the text
 * setters, the font and inset setters, and from width changes. Editing appends at the end or
 * removes the last character, asking the delegate first with the UTF-16 range, and each accepted
 * change runs through userChanged, which also scrolls the last line into sight. A tap without a
 * drag starts editing when the view is editable.
 */
#include "kit/ui/controls/TextView.h"

#include "kit/foundation/NotificationCenter.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/controls/Caret.h"

#include <cmath>

namespace kit {

TextView::TextView(const Rect& frame) : ScrollView(frame)
{
    // A white field, as the platform's: a screen that wants it see-through says so.
    setBackgroundColor(Color{1, 1, 1, 1});
    // Gives even an empty view a content size of one line plus the insets.
    textChanged();
}

void TextView::setText(std::string text)
{
    if (text == text_.get())
        return;
    text_.set(std::move(text));
    textChanged();
}

ObservationToken TextView::observeText(std::function<void(const std::string&)> callback)
{
    return text_.observe(std::move(callback));
}

void TextView::setFont(const Font& font)
{
    style_.font = font;
    textChanged();
}

void TextView::setTextColor(Color color)
{
    style_.color = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    style_.alignment = alignment;
    setNeedsDisplay();
}

void TextView::setTextContainerInset(const EdgeInsets& insets)
{
    textContainerInset_ = insets;
    textChanged();
}

void TextView::setEditable(bool editable)
{
    editable_ = editable;
    // A view turned read-only stops editing; canBecomeFirstResponder keeps it from starting again.
    if (!editable)
        resignFirstResponder();
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate)
{
    // The same delegate is given to the scroll view, so it also hears of scrolling.
    ScrollView::setDelegate(delegate);
    textDelegate_ = std::move(delegate);
}

// Size -----------------------------------------------------------------------------------------

double TextView::contentHeight(double width) const
{
    // e.g. width 300, insets 8 left and right and a padding of 5 leave 300 − 16 − 10 = 274 to wrap
    // in.
    const double wrap = width - textContainerInset_.left - textContainerInset_.right - 2 * lineFragmentPadding;
    // An empty text still takes its first line, where the caret stands.
    double lines = std::ceil(style_.font.lineHeight());
    // With no text, or no room to wrap in, the height stays one line.
    if (hasText() && wrap > 0)
        lines = std::max(lines, std::ceil(measureTextBox(AttributedString(text_.get()), style_, wrap).height));
    return lines + textContainerInset_.top + textContainerInset_.bottom;
}

Rect TextView::textRect() const
{
    const double left = textContainerInset_.left + lineFragmentPadding;
    const double width = bounds().width() - left - textContainerInset_.right - lineFragmentPadding;
    // The height comes from the content size, so it is only as current as the last textChanged.
    return {left, textContainerInset_.top, std::max(0.0, width),
        contentSize().height - textContainerInset_.top - textContainerInset_.bottom};
}

Rect TextView::typingRect() const
{
    const Rect text = textRect();
    const double line = std::ceil(style_.font.lineHeight());
    // e.g. insets of 8 and one line of 21: text.maxY is 29, top is max(0, 29 − 21 − 8) = 0, height
    // 37, the whole content.
    const double top = std::max(0.0, text.maxY() - line - textContainerInset_.top);
    return {0, top, bounds().width(), text.maxY() + textContainerInset_.bottom - top};
}

Size TextView::intrinsicContentSize() const
{
    // A scrolling view has no height of its own; otherwise it asks for its text's height at its
    // current width.
    if (isScrollEnabled())
        return {NoIntrinsicMetric, NoIntrinsicMetric};
    return {NoIntrinsicMetric, contentHeight(bounds().width())};
}

Size TextView::sizeThatFits(Size size) const
{
    return {size.width, contentHeight(size.width)};
}

void TextView::textChanged()
{
    setContentSize({bounds().width(), contentHeight(bounds().width())});
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextView::sizeDidChange(Size oldSize)
{
    ScrollView::sizeDidChange(oldSize);
    // Only a new width re-wraps the text; a height change alone does not.
    if (oldSize.width != bounds().width())
        textChanged();
    // A view that grows with its text takes its new height after the text changed.
    if (isEditing())
        keepCaretInSight();
}

void TextView::keepCaretInSight()
{
    // A view that does not scroll is left as it is; the scroll is not animated.
    if (isScrollEnabled())
        scrollRectToVisible(typingRect(), false);
}

void TextView::draw(Canvas& canvas, const Rect&)
{
    // Nothing to draw: no text, and no caret outside editing.
    if (!hasText() && !isEditing())
        return;
    // Scrolled, the text moves between the insets: a line passing into them is cut there, not
    // drawn half over the edge.
    canvas.save();
    // Only the top and bottom are cut, at the insets; the sides are not clipped.
    canvas.clip(bounds().inset({textContainerInset_.top, 0, textContainerInset_.bottom, 0}));
    const Rect box = textRect();
    if (hasText())
        canvas.drawText(text_.get(), box, style_);
    if (isEditing())
        drawCaret(canvas, AttributedString(text_.get()), style_, box, tintColor());
    canvas.restore();
}

// Editing --------------------------------------------------------------------------------------

bool TextView::canBecomeFirstResponder()
{
    if (!editable_)
        return false;
    auto d = textViewDelegate();
    return !d || d->textViewShouldBeginEditing(*this);
}

bool TextView::canResignFirstResponder()
{
    auto d = textViewDelegate();
    return !d || d->textViewShouldEndEditing(*this);
}

void TextView::didBecomeFirstResponder()
{
    setNeedsDisplay(); // the caret
    if (auto d = textViewDelegate())
        d->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    setNeedsDisplay();
    if (auto d = textViewDelegate())
        d->textViewDidEndEditing(*this);
}

// A tap (a drag cancels the touches) starts editing.
void TextView::touchesBegan(const Touches&)
{
    touching_ = true;
}
void TextView::touchesCancelled(const Touches&)
{
    // A drag cancels the touches, so it never leads to editing.
    touching_ = false;
}

void TextView::touchesEnded(const Touches&)
{
    if (!touching_)
        return;
    touching_ = false;
    if (editable_)
        becomeFirstResponder();
}

void TextView::userChanged(std::string text)
{
    auto keep = weak_from_this().lock(); // none for a view not held by a shared_ptr
    // setText recomputes the content size before the scroll, which then finds the new last line.
    setText(std::move(text));
    keepCaretInSight();
    if (auto d = textViewDelegate())
        d->textViewDidChange(*this);
    NotificationCenter::defaultCenter().post(TextViewTextDidChangeNotification);
}

void TextView::insertText(std::string_view typed)
{
    if (typed.empty())
        return;
    const std::string& now = text_.get();
    const Range range{utf16::length(now), 0};
    const std::string replacement(typed);
    // Unlike a text field, line breaks are kept and no Return is handled here.
    if (auto d = textViewDelegate(); d && !d->textViewShouldChangeText(*this, range, replacement))
        return;
    userChanged(now + replacement);
}

void TextView::deleteBackward()
{
    const std::string& now = text_.get();
    if (now.empty())
        return;
    // A surrogate pair is removed as one character.
    const Range range = text::lastCharacter(now);
    if (auto d = textViewDelegate(); d && !d->textViewShouldChangeText(*this, range, {}))
        return;
    userChanged(text::replacing(now, range, {}));
}

} // namespace kit
