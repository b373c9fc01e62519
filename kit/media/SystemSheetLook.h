#pragma once
// What the system's own sheets (the photo picker, the message composer) share of their look.
#include "kit/graphics/Color.h"
#include "kit/graphics/Font.h"
#include "kit/ui/controls/Button.h"

#include <memory>

namespace kit::sheet {

inline constexpr double barHeight = 64; // status bar and navigation bar
inline const Color barColor{0.97, 0.97, 0.97, 1};
inline const Color tint{0, 0.478, 1, 1};

// A button that is only its title.
std::shared_ptr<Button> textButton(const char* title, Color color = tint, Font font = Font::systemFont(17));

} // namespace kit::sheet
