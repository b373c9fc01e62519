#pragma once
#include <string>
#include <string_view>

namespace NSString {

// Without leading and trailing white space and line breaks, Unicode ones included
// (U+00A0, U+3000, U+2028 and the like).
std::string trim(std::string_view self);

} // namespace NSString
