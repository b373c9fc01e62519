#pragma once
// The painters behind DDImages::imageNamed, gathered by theme, one table per file.
#include "kit/graphics/Image.h"

#include <functional>
#include <map>
#include <string>

namespace DDImages {

using Painters = std::map<std::string, std::function<kit::Image()>, std::less<>>;

// Question detail: its bottom bar, the answer row's buttons, the place icon, the app icon.
const Painters& questionPainters();
// The home feed's rows: the arrow and the more-pictures mark.
const Painters& homePainters();

} // namespace DDImages
