/*
 * Maps every custom font request to the system font at that size.
 */
#include "app/Library/Category/UIFont+customFontOfSize.h"

namespace UIFont {

kit::Font customFontOfSize(double size)
{
    return kit::Font::systemFont(size);
}

} // namespace UIFont
