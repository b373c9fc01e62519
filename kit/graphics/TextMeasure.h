#pragma once
// The size a text takes when wrapped at word boundaries (Chinese between any two characters) in a
// box of the given width and unlimited height, in points. The empty text measures 0 x 0.
// Safe from any thread; each thread measures with its own Pango context.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Geometry.h"

#include <string_view>

namespace kit {

Size measureText(std::string_view text, const Font& font, double maxWidth);
// Characters without a font of their own are measured in `fallback`. The line-break mode does not
// stop wrapping here: truncation is for a view that limits its lines.
Size measureText(const AttributedString& text, const Font& fallback, double maxWidth);

} // namespace kit
