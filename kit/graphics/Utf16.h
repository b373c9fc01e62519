#pragma once
// The app counts text positions in UTF-16 code units, as the platform does; we store UTF-8.
// A malformed UTF-8 byte counts as one unit (it would show as U+FFFD).
#include <cstddef>
#include <string_view>

namespace kit::utf16 {

std::size_t length(std::string_view utf8);
// A UTF-16 offset inside a surrogate pair maps to the start of that character; past the end, to the end.
std::size_t toUtf8Offset(std::string_view utf8, std::size_t utf16Offset);
// A byte offset inside a multi-byte character maps to the start of that character; past the end, to the end.
std::size_t fromUtf8Offset(std::string_view utf8, std::size_t byteOffset);

} // namespace kit::utf16
