#include "kit/graphics/TextBox.h"

#include "kit/graphics/PangoText.h"
#include "kit/graphics/TextSizeCache.h"
#include "kit/graphics/Utf16.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace kit {
namespace {

// Pango sizes are ints in 1/PANGO_SCALE units; anything past that (or NaN) is no limit (-1).
int units(double points)
{
    const double u = points * PANGO_SCALE;
    return !(u < double(INT_MAX)) ? -1 : u <= 0 ? 0 : static_cast<int>(u);
}

PangoEllipsizeMode ellipsizeFor(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment alignmentFor(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// The extent of the first `limit` lines (all when limit is 0).
Size shownLines(PangoLayout* layout, int limit)
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int width = 0, bottom = 0, count = 0;
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        width = std::max(width, logical.width);
        bottom = logical.y + logical.height;
        ++count;
    } while ((limit == 0 || count < limit) && pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return {double(width) / PANGO_SCALE, double(bottom) / PANGO_SCALE};
}

// Lays the text out in the layout for a box of that width and height; the shown lines' extent.
Size layOut(PangoLayout* layout, const AttributedString& text, const TextStyle& style, double width, double height)
{
    pango::setText(layout, text, style.font);
    pango_layout_set_width(layout, units(width));
    pango_layout_set_wrap(
        layout, style.lineBreakMode == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignmentFor(style.alignment));
    pango_layout_set_justify(layout, style.alignment == TextAlignment::Justified);
    const PangoEllipsizeMode ellipsize = ellipsizeFor(style.lineBreakMode);
    pango_layout_set_ellipsize(layout, ellipsize);
    // Ellipsizing modes cut the last line that fits; the others simply stop showing lines.
    if (style.numberOfLines > 0)
        pango_layout_set_height(layout, -style.numberOfLines);
    else if (ellipsize == PANGO_ELLIPSIZE_NONE || units(height) < 0)
        pango_layout_set_height(layout, INT_MAX); // no limit (-1 would mean one line)
    else
        pango_layout_set_height(layout, units(height));
    return shownLines(layout, std::max(style.numberOfLines, 0));
}

// Whether every line starts at the left edge in a box of any width: lines laid out without one
// that need no more room than a box has are the lines the box lays out, and then stay in place.
bool linesStartLeft(PangoLayout* layout)
{
    if (pango_layout_get_alignment(layout) != PANGO_ALIGN_LEFT)
        return false;
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        // Right to left lines are set against the right edge.
        if (static_cast<PangoLayoutLine*>(line->data)->resolved_dir != PANGO_DIRECTION_LTR)
            return false;
    }
    return true;
}

} // namespace

namespace pango {

TextBoxLayout layoutTextBox(const AttributedString& text, const TextStyle& style, double width, double height)
{
    PangoLayout* layout = threadLayout();
    return {layout, layOut(layout, text, style, width, height)};
}

} // namespace pango

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, double width)
    : layout_(pango_layout_new(pango::threadContext())),
      width_(width),
      shown_(layOut(layout_, text, style, width, INFINITY)),
      heightMatters_(style.numberOfLines == 0 && ellipsizeFor(style.lineBreakMode) != PANGO_ELLIPSIZE_NONE)
{
}

TextLayout::~TextLayout()
{
    g_object_unref(layout_);
}

bool TextLayout::drawsAs(double width, double height) const
{
    return (width == width_ || (units(width_) < 0 && width >= shown_.width && linesStartLeft(layout_))) &&
        (!heightMatters_ || units(height) < 0 || units(height) >= units(shown_.height));
}

Size measureTextBox(const AttributedString& text, const TextStyle& style, double maxWidth)
{
    if (text.length() == 0)
        return {};
    if (std::isnan(maxWidth))
        return pango::layoutTextBox(text, style, maxWidth, INFINITY).shown;
    TextSizeCache& cache = TextSizeCache::shared();
    if (const auto known = cache.find(text, style, maxWidth))
        return *known;
    const Size size = pango::layoutTextBox(text, style, maxWidth, INFINITY).shown;
    cache.insert(text, style, maxWidth, size);
    return size;
}

Size measureTextBox(
    const AttributedString& text, const TextStyle& style, double maxWidth, std::shared_ptr<const TextLayout>& laidOut)
{
    if (text.length() == 0 || std::isnan(maxWidth))
        return measureTextBox(text, style, maxWidth);
    TextSizeCache& cache = TextSizeCache::shared();
    if (const auto known = cache.find(text, style, maxWidth))
        return *known;
    laidOut = std::make_shared<const TextLayout>(text, style, maxWidth);
    cache.insert(text, style, maxWidth, laidOut->shown());
    return laidOut->shown();
}

std::optional<std::size_t> characterIndexInTextBox(
    const AttributedString& text, const TextStyle& style, double width, Point point)
{
    if (text.length() == 0 || point.x < 0 || point.y < 0)
        return std::nullopt;
    PangoLayout* layout = pango::layoutTextBox(text, style, width, INFINITY).layout;
    int byte = 0;
    int trailing = 0;
    if (!pango_layout_xy_to_index(layout, units(point.x), units(point.y), &byte, &trailing))
        return std::nullopt;
    return utf16::fromUtf8Offset(text.string(), static_cast<std::size_t>(byte));
}

Rect caretAtEndOfTextBox(const AttributedString& text, const TextStyle& style, double width)
{
    PangoLayout* layout = pango::layoutTextBox(text, style, width, INFINITY).layout;
    PangoRectangle caret;
    pango_layout_get_cursor_pos(layout, static_cast<int>(text.string().size()), &caret, nullptr);
    return {double(caret.x) / PANGO_SCALE, double(caret.y) / PANGO_SCALE, 0, double(caret.height) / PANGO_SCALE};
}

} // namespace kit
