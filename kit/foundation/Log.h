#pragma once
// The logging facility: console (stderr) and system log. Safe from any thread.
#include <string_view>

namespace kit::log {

// To the console and the system log.
void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);
// To the console only.
void console(std::string_view message);

} // namespace kit::log
