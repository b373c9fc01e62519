/*
 * Converts bytes to and from percent escapes: escaping keeps ASCII letters, digits and chosen
 * ASCII characters and writes every other byte as upper-case hex; unescaping decodes valid %XX and
 * copies anything else through unchanged.
 */
#include "kit/foundation/PercentEscape.h"

namespace kit {
namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string percentEscape(std::string_view text, std::string_view keep)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (unsigned char c : text) {
        // Bytes at or above 0x80 are escaped even when listed in keep, so a UTF-8 character
        // becomes one %XX per byte, such as two escapes for a two-byte character.
        if (isAlnum(c) || (c < 0x80 && keep.find(static_cast<char>(c)) != std::string_view::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return out;
}

std::string percentUnescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // Lower-case hex is accepted: "%4a" gives hi 4 and lo 10, so byte 0x4A, and the
                // two digits are skipped.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace kit
