#pragma once
// The Pango side of fonts and attributed texts, shared by measuring and drawing.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Font.h"

#include <pango/pango.h>

#include <memory>
#include <string_view>

namespace kit::pango {

struct FontDescriptionFree {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// Sized in device units (absolute), so a 13-point font is 13 units whatever a context's resolution.
FontDescription fontDescription(const Font& font);

// Settings every text context gets, so a text measures the same as it draws at any scale:
// 72 dpi, no hinting of metrics, unrounded glyph positions.
void configureContext(PangoContext* context);

// The calling thread's own context and layout (Pango objects are not shared between threads).
PangoContext* threadContext();
PangoLayout* threadLayout();

// Puts the text and its runs' colours and fonts into the layout; characters without a font get `fallback`.
void setText(PangoLayout* layout, const AttributedString& text, const Font& fallback);
void setText(PangoLayout* layout, std::string_view text, const Font& font);

} // namespace kit::pango
