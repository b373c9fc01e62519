#pragma once
// Trimming as the platform does it: white space and line breaks at both ends, Unicode ones included
// (U+00A0, U+3000, U+2028 and the like).
#include <string>
#include <string_view>

namespace kit {

std::string trimmingBlanksAndBreaks(std::string_view text);

} // namespace kit
