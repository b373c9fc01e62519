#pragma once
// The caret a field or a text view shows while it has the keyboard: a bar in the tint colour after
// the text's last character (typing happens at the end), as high as the line it stands on.
#include "kit/graphics/AttributedString.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Geometry.h"
#include "kit/graphics/TextBox.h"

namespace kit {

class Canvas;

constexpr double caretWidth = 2;

// The text laid out in the box as drawText lays it out, its first line at the box's top.
void drawCaret(Canvas& canvas, const AttributedString& text, const TextStyle& style, const Rect& box, Color color);

} // namespace kit
