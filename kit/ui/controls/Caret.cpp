/*
 * Fills a caretWidth-wide bar at the text's end, found in box-relative coordinates and then
 * shifted by the box's origin.
 */
#include "kit/ui/controls/Caret.h"

#include "kit/graphics/Canvas.h"

namespace kit {

void drawCaret(Canvas& canvas, const AttributedString& text, const TextStyle& style, const Rect& box, Color color)
{
    const Rect at = caretAtEndOfTextBox(text, style, box.width());
    canvas.fill(Rect{box.minX() + at.minX(), box.minY() + at.minY(), caretWidth, at.height()}, color);
}

} // namespace kit
