#pragma once
// Fills the platform-style placeholders the app's texts keep ("%@个回答", "Request failed: %@ (%lu)").
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kit {

using FormatArg = std::variant<std::string, std::int64_t, std::uint64_t, double>;

// Supports %@, %d, %i, %ld, %lld, %lu, %llu, %u, %f with an optional precision (%0.2f, %.1f) and %%.
// Missing arguments leave the placeholder empty; extra arguments are ignored.
std::string format(std::string_view pattern, std::initializer_list<FormatArg> args);

} // namespace kit
