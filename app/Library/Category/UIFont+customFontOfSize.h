#pragma once
#include "kit/graphics/Font.h"

namespace UIFont {

// The app's one typeface: the system font in the given point size.
kit::Font customFontOfSize(double size);

} // namespace UIFont
