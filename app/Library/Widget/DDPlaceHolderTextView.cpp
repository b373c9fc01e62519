/*
 * Shows a placeholder label behind the text of a text view. Setting the placeholder or its colour
 * only marks the view for redrawing. draw() creates the label once, refreshes its text and size,
 * and shows it while the text is empty. After that, the text observer fades the label in or out.
 */
#include "app/Library/Widget/DDPlaceHolderTextView.h"

#include "kit/ui/controls/Label.h"

DDPlaceHolderTextView::DDPlaceHolderTextView(const kit::Rect& frame) : kit::TextView(frame)
{
    // The placeholder sits 8 points in; with the line padding of 5, these side insets put the typed
    // text on the same column and wrap it at the placeholder's width.
    const double side = placeHolderInset - lineFragmentPadding;
    // With these constants, side is 3 and the line padding adds 5, so text starts 8 in like the
    // placeholder; the bottom inset keeps the kit's value.
    setTextContainerInset({placeHolderInset, side, textContainerInset().bottom, side});
    // Typing and setText alike.
    textObservation_ = observeText([this](const std::string&) { textChanged(); });
}

DDPlaceHolderTextView::~DDPlaceHolderTextView() = default;

void DDPlaceHolderTextView::setPlaceholder(std::string placeholder)
{
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void DDPlaceHolderTextView::setPlaceholderColor(kit::Color color)
{
    placeholderColor_ = color;
    setNeedsDisplay();
}

void DDPlaceHolderTextView::draw(kit::Canvas& canvas, const kit::Rect& rect)
{
    if (!placeholder_.empty()) {
        if (!placeHolderLabel_) {
            // Created hidden at alpha 0, 8 points in, as wide as the bounds less both insets, and
            // 0 high until sizeToFit.
            placeHolderLabel_ = std::make_shared<kit::Label>(
                kit::Rect{placeHolderInset, placeHolderInset, bounds().width() - 2 * placeHolderInset, 0});
            placeHolderLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
            placeHolderLabel_->setNumberOfLines(0);
            placeHolderLabel_->setFont(font());
            placeHolderLabel_->setBackgroundColor({0, 0, 0, 0});
            placeHolderLabel_->setTextColor(placeholderColor_);
            placeHolderLabel_->setAlpha(0);
            placeHolderLabel_->setTag(placeHolderLabelTag);
            addSubview(placeHolderLabel_);
        }
        placeHolderLabel_->setText(placeholder_);
        placeHolderLabel_->sizeToFit();
        // Kept behind everything else, so typed text draws over it.
        sendSubviewToBack(*placeHolderLabel_);
    }
    if (text().empty() && !placeholder_.empty())
        placeHolderLabel_->setAlpha(1);
    kit::TextView::draw(canvas, rect);
}

void DDPlaceHolderTextView::textChanged()
{
    if (placeholder_.empty() || !placeHolderLabel_)
        return;
    const double alpha = text().empty() ? 1 : 0;
    auto label = placeHolderLabel_;
    kit::View::animate(fadeDuration, [label, alpha] { label->setAlpha(alpha); });
}
