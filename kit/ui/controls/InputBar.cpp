/*
 * Builds the conversation input bar in two steps: the constructor styles the bar, and build() adds
 * the parts and wires their callbacks. textChanged keeps the send button's enabled and hidden
 * state and the bar's height in step with the text. heightForWidth and layoutSubviews share
 * textViewWidth, so the width measured is the width laid out.
 */
#include "kit/ui/controls/InputBar.h"

#include "kit/foundation/Trim.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/TextView.h"

#include <algorithm>
#include <cmath>

namespace kit {

// The constructor is private, so bars exist only inside a shared_ptr, which sendPressed needs for
// shared_from_this.
std::shared_ptr<InputBar> InputBar::make()
{
    std::shared_ptr<InputBar> bar(new InputBar());
    bar->build();
    return bar;
}

InputBar::InputBar()
{
    setBackgroundColor({0.96, 0.96, 0.96, 1});
    setBorderWidth(0.5);
    setBorderColor({0.85, 0.85, 0.85, 1});
}

void InputBar::build()
{
    textView_ = std::make_shared<TextView>();
    textView_->setFont(Font::systemFont(fontSize));
    textView_->setBackgroundColor({1, 1, 1, 1});
    textView_->setCornerRadius(5);
    textView_->setBorderWidth(0.5);
    textView_->setBorderColor({0.8, 0.8, 0.8, 1});
    addSubview(textView_);

    leftButton_ = Button::buttonWithType(ButtonType::Custom);
    addSubview(leftButton_);

    sendButton_ = Button::buttonWithType(ButtonType::System);
    sendButton_->setTitle("发送", ControlState::Normal);
    sendButton_->addTarget([this](Control&) { sendPressed(); }, ControlEvents::TouchUpInside);
    addSubview(sendButton_);

    // The current text first: the rule holds from the start.
    textObservation_ = textView_->observeText([this](const std::string& text) { textChanged(text); });
}

const std::string& InputBar::text() const
{
    return textView_->text();
}

void InputBar::setText(std::string text)
{
    textView_->setText(std::move(text));
}

void InputBar::setKeepsSendButtonVisible(bool keep)
{
    keepsSendButtonVisible_ = keep;
    textChanged(text());
}

void InputBar::setMaximumNumberOfLines(int lines)
{
    // Zero or negative counts become 1.
    maximumLines_ = std::max(1, lines);
    invalidateIntrinsicContentSize();
}

void InputBar::textChanged(const std::string& text)
{
    // Enabling uses the trimmed text but hiding uses the raw text: a lone space shows the button,
    // disabled.
    const bool empty = trimmingBlanksAndBreaks(text).empty();
    sendButton_->setEnabled(!empty);
    const bool hide = !keepsSendButtonVisible_ && text.empty();
    // The text view's width depends on the button's visibility, so a flip needs a new layout.
    if (sendButton_->isHidden() != hide) {
        sendButton_->setHidden(hide);
        setNeedsLayout();
    }
    // Any edit can change the wrapped height.
    invalidateIntrinsicContentSize();
}

void InputBar::sendPressed()
{
    // The hook may let go of the screen that holds the bar.
    auto keep = shared_from_this();
    // The text is copied, since clearing or the hook may change the text view's string.
    const std::string text = textView_->text();
    // With no hook the text is always cleared; a hook answering false keeps it.
    if (!sendHook_ || sendHook_(text))
        textView_->setText({});
}

double InputBar::textViewWidth(double barWidth) const
{
    // Example: for a 375-point bar with send visible, 375 - 46 - 72 gives 257; with send hidden,
    // 375 - 46 - 8 gives 321.
    double right = sendButton_->isHidden() ? margin : margin + sendButtonWidth + margin;
    return std::max(0.0, barWidth - (margin + leftButtonSide + margin) - right);
}

double InputBar::textViewHeight(int lines) const
{
    const EdgeInsets insets = textView_->textContainerInset();
    return std::ceil(textView_->font().lineHeight()) * lines + insets.top + insets.bottom;
}

double InputBar::heightForWidth(double width) const
{
    const double most = textViewHeight(maximumLines_);
    const double needed = textView_->sizeThatFits({textViewWidth(width), 0}).height;
    // Growth stops at the line limit, after which the text view scrolls; padding is added above
    // and below.
    return std::min(needed, most) + 2 * padding;
}

void InputBar::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    // Height depends only on width, so a height-only change does not invalidate again.
    if (oldSize.width != bounds().width())
        invalidateIntrinsicContentSize();
}

void InputBar::layoutSubviews()
{
    const Rect area = bounds();
    const double textWidth = textViewWidth(area.width());
    const double textHeight = std::max(0.0, area.height() - 2 * padding);
    textView_->setFrame({margin + leftButtonSide + margin, padding, textWidth, textHeight});
    // The buttons keep to the bottom line, beside the last line typed.
    const double oneLine = textViewHeight(1);
    // The mid-line is measured from the bottom, so the buttons stay beside the last line as the
    // bar grows.
    const double lineMidY = area.height() - padding - oneLine / 2;
    leftButton_->setFrame({margin, lineMidY - leftButtonSide / 2, leftButtonSide, leftButtonSide});
    sendButton_->setFrame({area.width() - margin - sendButtonWidth, lineMidY - oneLine / 2, sendButtonWidth, oneLine});
}

} // namespace kit
