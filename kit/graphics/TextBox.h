#pragma once
// Text laid out in a box as labels show it: wrapped to a width, at most a number of lines, the last
// line cut as the line-break mode says. Measuring (a label's size) and drawing (Canvas) share it.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Geometry.h"

#include <cstddef>
#include <memory>
#include <optional>

typedef struct _PangoLayout PangoLayout;

namespace kit {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

struct TextStyle {
    Font font = Font::systemFont(17); // for characters without a font of their own
    Color color{0, 0, 0, 1}; // for characters without a colour of their own
    TextAlignment alignment = TextAlignment::Natural;
    int numberOfLines = 0; // 0: as many as the text needs
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
};

// The size of the shown lines when wrapped at maxWidth (infinity for no wrapping), in points.
// The empty text measures 0 x 0. Sizes once measured are kept (TextSizeCache).
Size measureTextBox(const AttributedString& text, const TextStyle& style, double maxWidth);

class TextLayout;
// As above; when the size was not known and the text had to be laid out, `laidOut` gets those lines
// to draw later (see TextLayout).
Size measureTextBox(
    const AttributedString& text, const TextStyle& style, double maxWidth, std::shared_ptr<const TextLayout>& laidOut);

// The UTF-16 index of the character under a point of a box of the given width (the text laid out as
// it draws there, the first line at y 0); none when the point is on no character.
std::optional<std::size_t> characterIndexInTextBox(
    const AttributedString& text, const TextStyle& style, double width, Point point);

// Where the caret stands after the text's last character in a box of the given width (the text laid
// out as it draws there, the first line at y 0): its x, and its line's top and height.
Rect caretAtEndOfTextBox(const AttributedString& text, const TextStyle& style, double width);

namespace pango {

// The calling thread's layout holding the text laid out for a box of the given width and height
// (infinity for no limit), and the height of the lines that show (lines past numberOfLines do not).
struct TextBoxLayout {
    PangoLayout* layout;
    Size shown;
};
TextBoxLayout layoutTextBox(const AttributedString& text, const TextStyle& style, double width, double height);

} // namespace pango

// Lines laid out in a Pango layout of their own for a box of unlimited height, kept by a view that
// measured them so that drawing them at the same width does not shape the text again.
// For the thread that made it.
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextStyle& style, double width);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    double width() const { return width_; }
    Size shown() const { return shown_; }
    // Whether a box of this width and height lays out the same lines: a lower box may cut the last
    // line that shows with an ellipsis.
    bool drawsAs(double width, double height) const;
    PangoLayout* layout() const { return layout_; }

private:
    PangoLayout* layout_;
    double width_;
    Size shown_;
    bool heightMatters_;
};
} // namespace kit
