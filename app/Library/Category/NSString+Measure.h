#pragma once
// Text sizes for row heights.
#include "kit/graphics/Font.h"
#include "kit/graphics/Geometry.h"

#include <string_view>

namespace NSString {

// The text wrapped to maxWidth: width capped at maxWidth, each side taken in single precision and
// rounded up to a whole point. The empty text is 0 x 0.
kit::Size sizeWithMaxWidth(std::string_view self, double maxWidth, const kit::Font& font);
double heightWithMaxWidth(std::string_view self, double maxWidth, const kit::Font& font);

} // namespace NSString
