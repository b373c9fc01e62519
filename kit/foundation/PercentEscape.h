#pragma once
#include <string>
#include <string_view>

namespace kit {

// Escapes every byte as "%XX" (upper-case hex) except ASCII letters, digits and the characters in `keep`.
std::string percentEscape(std::string_view text, std::string_view keep);
// Decodes "%XX" sequences; a "%" not followed by two hex digits stays as it is.
std::string percentUnescape(std::string_view text);

} // namespace kit
