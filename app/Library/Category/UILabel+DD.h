#pragma once
// The themed label factory most screens make their labels with, and a copy of a styled label.
#include "kit/graphics/Color.h"
#include "kit/ui/controls/Label.h"

#include <memory>

namespace UILabel {

// The look of `from` on `to`, in this order: text colour, font, number of lines, background colour,
// alignment, text. Nothing else (no attributed text, line breaks or place in a view).
void copyLook(const kit::Label& from, kit::Label& to);

// A new label of the receiver's class with its frame and look (see copyLook), in no view.
template <typename T> std::shared_ptr<T> ddCopy(const T& label)
{
    auto copy = std::make_shared<T>(label.frame());
    copyLook(label, *copy);
    return copy;
}

// Sets up a made label as the factory does.
void setUpFactoryLabel(kit::Label& label, double fontSize, kit::Color textColor, unsigned numberOfLine);

// A label of class T at (0, 0), 40 x 22, in the colour and the custom font of the size, showing
// "NULL" until the caller sets a text, with the number of lines (0: as many as the text needs).
template <typename T = kit::Label>
std::shared_ptr<T> dd_labelWithFontSize(double fontSize, kit::Color textColor, unsigned numberOfLine)
{
    auto label = std::make_shared<T>(kit::Rect{0, 0, 40, 22});
    setUpFactoryLabel(*label, fontSize, textColor, numberOfLine);
    return label;
}

} // namespace UILabel
