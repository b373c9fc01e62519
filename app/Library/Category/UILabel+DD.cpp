/*
 * Styles labels in place, through each label's own setters: setUpFactoryLabel gives a made label
 * the factory look, and copyLook puts one label's look onto another, field by field.
 */
#include "app/Library/Category/UILabel+DD.h"

#include "app/Library/Category/UIFont+customFontOfSize.h"

namespace UILabel {

void setUpFactoryLabel(kit::Label& label, double fontSize, kit::Color textColor, unsigned numberOfLine)
{
    label.setTextColor(textColor);
    label.setFont(UIFont::customFontOfSize(fontSize));
    label.setText("NULL");
    label.setNumberOfLines(static_cast<int>(numberOfLine));
}

void copyLook(const kit::Label& from, kit::Label& to)
{
    to.setTextColor(from.textColor());
    to.setFont(from.font());
    to.setNumberOfLines(from.numberOfLines());
    to.setBackgroundColor(from.backgroundColor());
    to.setTextAlignment(from.textAlignment());
    to.setText(from.text());
}

} // namespace UILabel
