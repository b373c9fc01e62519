#pragma once
// The application's own images, looked up by the names the code uses. Drawn in code at the main
// screen's scale, made once and shared.
#include "kit/graphics/Image.h"

#include <string_view>

namespace DDImages {

// None for a name the application has no image for.
kit::ImagePtr imageNamed(std::string_view name);

} // namespace DDImages
