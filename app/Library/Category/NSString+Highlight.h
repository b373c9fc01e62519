#pragma once
// The service marks matched words of search results with "<qem>" and "</qem>".
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Font.h"

#include <optional>
#include <string_view>

namespace NSString {

// The text without its tags, in dd_textColorA and the font with tail truncation; each span that
// stood between "<qem>" and the nearest "</qem>" on the same line (at least one character) is
// dd_lightGreenColor. None for the empty text.
std::optional<kit::AttributedString> dd_parsedTagStrWithFont(std::string_view self, const kit::Font& font);

} // namespace NSString
