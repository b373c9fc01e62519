#pragma once
// A text from a request as part of one log line: control characters and the backslash written as
// escapes, so that no request can begin a line of its own (a forged "SMS to ..." line).
#include <cstdio>
#include <string>
#include <string_view>

namespace demo {

inline std::string logField(std::string_view text)
{
    std::string line;
    for (unsigned char c : text) {
        if (c == '\\') {
            line += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            line += escape;
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

} // namespace demo
