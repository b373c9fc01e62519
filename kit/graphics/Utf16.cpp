/*
 * Walks UTF-8 one character at a time with stepAt, which gives each character's length in bytes
 * and in UTF-16 units; the three functions differ only in when they stop. Any byte that does not
 * start a well-formed character steps as one byte and one unit.
 */
#include "kit/graphics/Utf16.h"

namespace kit::utf16 {
namespace {

struct Step {
    std::size_t bytes;
    std::size_t units;
};

// The character starting at byte i: its length in bytes and in UTF-16 units.
Step stepAt(std::string_view s, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    // A lead of 0xC3 has top bits 110, so two bytes; continuation bytes and leads from 0xF8 give 0
    // and step alone.
    std::size_t bytes = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (bytes == 0 || i + bytes > s.size())
        return {1, 1};
    char32_t code = bytes == 1 ? lead : bytes == 2 ? lead & 0x1F : bytes == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; k < bytes; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {1, 1};
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[bytes] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return {1, 1};
    // Only four-byte characters, U+10000 and up, need a surrogate pair.
    return {bytes, bytes == 4 ? 2u : 1u};
}

} // namespace

std::size_t length(std::string_view utf8)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Step step = stepAt(utf8, i);
        i += step.bytes;
        units += step.units;
    }
    return units;
}

std::size_t toUtf8Offset(std::string_view utf8, std::size_t utf16Offset)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Step step = stepAt(utf8, i);
        // With "a" then a four-byte character, offset 2 falls inside the pair and returns byte 1.
        if (units + step.units > utf16Offset)
            return i;
        i += step.bytes;
        units += step.units;
    }
    return utf8.size();
}

std::size_t fromUtf8Offset(std::string_view utf8, std::size_t byteOffset)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        Step step = stepAt(utf8, i);
        if (i + step.bytes > byteOffset)
            return units;
        i += step.bytes;
        units += step.units;
    }
    return units;
}

} // namespace kit::utf16
