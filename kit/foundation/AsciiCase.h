#pragma once
// Case for protocol names (schemes, hosts, header and cookie names, file extensions): ASCII letters
// only, whatever the locale.
#include <string>
#include <string_view>

namespace kit {

std::string asciiLowercase(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace kit
