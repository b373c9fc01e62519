/*
 * Trims UTF-8 text by decoding code points forward from the start and backward from the end. Each
 * scan stops at the first code point that is not white space or a line break, and the bytes
 * between the two stops are copied out.
 */
#include "kit/foundation/Trim.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace kit {
namespace {

// The platform's white space and line breaks: the separators Zs, Zl and Zp, tab to carriage return, U+0085.
bool isBlankOrBreak(UChar32 c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    // An ill-formed byte sequence decodes to a negative value, which counts as text, so trimming
    // stops there instead of cutting into it.
    if (c < 0)
        return false;
    auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

} // namespace

std::string trimmingBlanksAndBreaks(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t begin = 0;
    while (begin < length) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!isBlankOrBreak(c))
            break;
        begin = next;
    }
    int32_t end = length;
    // When the whole text is blank, begin already equals length and this loop does not run, so the
    // answer is empty.
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        // Decoding backward never goes before begin, so the two scans cannot cross.
        U8_PREV(bytes, begin, previous, c);
        if (!isBlankOrBreak(c))
            break;
        end = previous;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace kit
