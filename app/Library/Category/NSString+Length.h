#pragma once
// Text lengths as the platform counts them (UTF-16 units), and cutting a text to such a length
// without breaking a character a person sees as one (an emoji with its modifiers, a flag).
#include <cstddef>
#include <string>
#include <string_view>

namespace NSString {

std::size_t dd_length(std::string_view self);
// The longest leading run of whole characters at most maxLength units long.
std::string dd_prefixWithinLength(std::string_view self, std::size_t maxLength);

} // namespace NSString
