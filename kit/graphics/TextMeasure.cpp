#include "kit/graphics/TextMeasure.h"

#include "kit/graphics/PangoText.h"

#include <climits>

namespace kit {
namespace {

// Pango widths are ints in 1/PANGO_SCALE units; a box wider than that (or NaN) is no limit at all.
void setWrapWidth(PangoLayout* layout, double maxWidth)
{
    double units = maxWidth * PANGO_SCALE;
    int width = !(units < double(INT_MAX)) ? -1 : units <= 0 ? 0 : static_cast<int>(units);
    pango_layout_set_width(layout, width);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // The layout is shared with text boxes, which may have left a line limit on it.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
}

Size extents(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

} // namespace

Size measureText(std::string_view text, const Font& font, double maxWidth)
{
    if (text.empty())
        return {};
    PangoLayout* layout = pango::threadLayout();
    pango::setText(layout, text, font);
    setWrapWidth(layout, maxWidth);
    return extents(layout);
}

Size measureText(const AttributedString& text, const Font& fallback, double maxWidth)
{
    if (text.length() == 0)
        return {};
    PangoLayout* layout = pango::threadLayout();
    pango::setText(layout, text, fallback);
    setWrapWidth(layout, maxWidth);
    return extents(layout);
}

} // namespace kit
