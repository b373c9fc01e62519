/*
 * Counts a UTF-8 text in UTF-16 units, and cuts it to a unit budget only at the character
 * boundaries that an ICU break iterator finds while walking the UTF-8 bytes directly.
 */
#include "app/Library/Category/NSString+Length.h"

#include "kit/graphics/Utf16.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace NSString {

std::size_t dd_length(std::string_view self)
{
    return kit::utf16::length(self);
}

std::string dd_prefixWithinLength(std::string_view self, std::size_t maxLength)
{
    // A text that already fits is returned whole, so the break iterator is only opened when a cut
    // is needed.
    if (dd_length(self) <= maxLength)
        return std::string(self);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> text(
        utext_openUTF8(nullptr, self.data(), std::int64_t(self.size()), &status), &utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    if (U_SUCCESS(status))
        ubrk_setUText(characters.get(), text.get(), &status);
    if (U_FAILURE(status)) // no break rules: at least never split a code point
        return std::string(self.substr(0, kit::utf16::toUtf8Offset(self, maxLength)));
    // kept is the byte offset of the last boundary accepted and keptLength its UTF-16 length. Each
    // character adds its own units: a flag of two regional indicators adds 4 and stays only if all
    // 4 fit.
    std::size_t kept = 0;
    std::size_t keptLength = 0;
    for (std::int32_t end = ubrk_following(characters.get(), 0); end != UBRK_DONE; end = ubrk_next(characters.get())) {
        const std::size_t length = keptLength + dd_length(self.substr(kept, std::size_t(end) - kept));
        // Stops at the first character that would overflow, so a shorter character after it is
        // never tried.
        if (length > maxLength)
            break;
        kept = std::size_t(end);
        keptLength = length;
    }
    return std::string(self.substr(0, kept));
}

} // namespace NSString
