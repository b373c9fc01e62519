#pragma once
// A text view. The text is drawn centred vertically in the bounds, wrapped at the bounds' width,
// at most numberOfLines lines (0: as many as it needs), the last one cut by the line-break mode.
// Labels take no touches unless switched on.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    // Setting the text drops an attributed text; setting an attributed text sets the text to its characters.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(AttributedString text);

    // The font and colour of characters that have none of their own.
    const Font& font() const { return style_.font; }
    void setFont(const Font& font);
    Color textColor() const { return style_.color; }
    void setTextColor(Color color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // The width a multi-line label wraps at for its natural size; 0 means its current width.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // The text's size, in whole pixels; a multi-line label wraps at its preferred or current width.
    Size intrinsicContentSize() const override;
    // For the constraint layout: a multi-line label without a preferred width is as high as its
    // text wrapped at the width it is given.
    double intrinsicHeightForWidth(double width) const override;
    // A multi-line label without a preferred width: its text wrapped at that width, as though its bounds were.
    Size intrinsicContentSizeAtWidth(double width) const override;
    Size sizeThatFits(Size size) const override;
    // Where the lines draw: the bounds' width, the lines' height, centred vertically.
    Rect textRect() const;
    // The UTF-16 index of the character drawn under a point of the label; none off the characters.
    std::optional<std::size_t> characterIndexAtPoint(Point point) const;
    void draw(Canvas& canvas, const Rect& rect) override;

protected:
    void sizeDidChange(Size oldSize) override;

private:
    AttributedString content() const;
    Size linesSize(double maxWidth) const;
    Size measure(double maxWidth) const;
    void textChanged();

    std::string text_;
    std::optional<AttributedString> attributed_;
    TextStyle style_{Font::systemFont(17), {0, 0, 0, 1}, TextAlignment::Natural, 1, LineBreakMode::TruncateTail};
    double preferredMaxLayoutWidth_ = 0;
    // The lines' sizes at the last few widths asked, for the text and style as they are: one
    // layout pass asks the same width again and again.
    mutable std::vector<std::pair<double, Size>> measured_;
    // The lines last laid out to measure, drawn as they are when the label draws at their width.
    mutable std::shared_ptr<const TextLayout> laidOut_;
};

} // namespace kit
