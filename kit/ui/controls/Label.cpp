/*
 * Measures and draws a label's text, plain or attributed, with its style. Every setter that can
 * change the lines goes through textChanged, which empties the width cache and drops the kept
 * layout. linesSize fills both again lazily through measureTextBox, and the sizing methods round
 * its result up to whole pixels. draw reuses the kept layout only when it fits the box textRect
 * gives.
 */
#include "kit/ui/controls/Label.h"

#include "kit/graphics/Canvas.h"
#include "kit/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {
namespace {

// The width for measuring without wrapping; single-line labels size themselves at it.
constexpr double unlimited = std::numeric_limits<double>::infinity();
// Natural width, width in the layout, width drawn at, and one spare.
constexpr std::size_t keptWidths = 4;

// Up to the next whole pixel of the main screen, so that text is never cut by a hair.
double ceilToPixel(double points)
{
    const double scale = Screen::main().scale();
    // The small subtraction stops a value already on a pixel from gaining one through rounding
    // error. At scale 2, 10.3 points gives ceil(20.6) = 21 pixels, so 10.5 points, while 10.0
    // stays 10.0.
    return std::ceil(points * scale - 1e-6) / scale;
}

} // namespace

Label::Label(const Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text)
{
    // The same plain text still counts as a change while an attributed text is set, so that the
    // attributed text is dropped.
    if (text == text_ && !attributed_)
        return;
    text_ = std::move(text);
    attributed_.reset();
    textChanged();
}

void Label::setAttributedText(AttributedString text)
{
    if (attributed_ == text)
        return;
    text_ = text.string();
    attributed_ = std::move(text);
    textChanged();
}

void Label::setFont(const Font& font)
{
    if (font == style_.font)
        return;
    style_.font = font;
    textChanged();
}

void Label::setTextColor(Color color)
{
    style_.color = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    style_.alignment = alignment;
    measured_.clear();
    laidOut_.reset();
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts are stored as 0, so setting -1 while the count is 0 changes nothing.
    if (std::max(lines, 0) == style_.numberOfLines)
        return;
    style_.numberOfLines = std::max(lines, 0);
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == style_.lineBreakMode)
        return;
    style_.lineBreakMode = mode;
    textChanged();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    if (width == preferredMaxLayoutWidth_)
        return;
    preferredMaxLayoutWidth_ = width;
    textChanged();
}

void Label::textChanged()
{
    measured_.clear();
    laidOut_.reset();
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void Label::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    // A multi-line label's natural height follows its width.
    if (style_.numberOfLines != 1 && preferredMaxLayoutWidth_ <= 0 && oldSize.width != bounds().width())
        invalidateIntrinsicContentSize();
}

AttributedString Label::content() const
{
    return attributed_ ? *attributed_ : AttributedString(text_);
}

Size Label::linesSize(double maxWidth) const
{
    // A hit needs the exact width, or an unlimited measure whose lines were no wider than asked.
    // For example, lines measured unwrapped at 80 wide serve a request at 100.
    for (const auto& [width, size] : measured_) {
        // Lines unwrapped that fit in the width are the lines laid out at it.
        if (width == maxWidth || (width == unlimited && size.width <= maxWidth))
            return size;
    }
    // measureTextBox is handed laidOut_, so the layout kept for draw comes from the latest measure
    // that missed the cache.
    const Size size = measureTextBox(content(), style_, maxWidth, laidOut_);
    if (measured_.size() == keptWidths)
        measured_.erase(measured_.begin());
    measured_.emplace_back(maxWidth, size);
    return size;
}

Size Label::measure(double maxWidth) const
{
    const Size s = linesSize(maxWidth);
    return {ceilToPixel(s.width), ceilToPixel(s.height)};
}

Size Label::intrinsicContentSize() const
{
    // Single-line labels measure unwrapped. Multi-line ones wrap at the preferred width, else at
    // the current width, and measure unwrapped only while the bounds have no width.
    double width = unlimited;
    if (style_.numberOfLines != 1) {
        if (preferredMaxLayoutWidth_ > 0)
            width = preferredMaxLayoutWidth_;
        else if (bounds().width() > 0)
            width = bounds().width();
    }
    return measure(width);
}

Size Label::intrinsicContentSizeAtWidth(double width) const
{
    if (style_.numberOfLines == 1 || preferredMaxLayoutWidth_ > 0)
        return intrinsicContentSize();
    return measure(width > 0 ? width : unlimited);
}

double Label::intrinsicHeightForWidth(double width) const
{
    if (style_.numberOfLines == 1 || preferredMaxLayoutWidth_ > 0)
        return NoIntrinsicMetric;
    return measure(width).height;
}

Size Label::sizeThatFits(Size size) const
{
    return measure(style_.numberOfLines != 1 && size.width > 0 ? size.width : unlimited);
}

Rect Label::textRect() const
{
    const Rect& b = bounds();
    const double height = std::min(linesSize(b.width()).height, b.height());
    return {b.minX(), b.minY() + (b.height() - height) / 2, b.width(), height};
}

std::optional<std::size_t> Label::characterIndexAtPoint(Point point) const
{
    const Rect box = textRect();
    return characterIndexInTextBox(content(), style_, box.width(), {point.x - box.minX(), point.y - box.minY()});
}

void Label::draw(Canvas& canvas, const Rect&)
{
    if (text_.empty())
        return;
    const Rect box = textRect();
    // The kept layout is used only when it draws at this box's width and height; otherwise the
    // content is laid out again for this draw.
    if (laidOut_ && laidOut_->drawsAs(box.width(), box.height()))
        return canvas.drawText(*laidOut_, box, style_);
    canvas.drawText(content(), box, style_);
}

} // namespace kit
