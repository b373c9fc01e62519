/*
 * Strips leading and trailing blanks and line breaks through kit's trimming.
 */
#include "app/Library/Category/NSString+trim.h"

#include "kit/foundation/Trim.h"

namespace NSString {

std::string trim(std::string_view self)
{
    return kit::trimmingBlanksAndBreaks(self);
}

} // namespace NSString
