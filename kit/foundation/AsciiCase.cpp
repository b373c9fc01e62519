/*
 * Folds only the bytes A to Z to lowercase, leaving every other byte, UTF-8 included, as it is.
 */
#include "kit/foundation/AsciiCase.h"

#include <algorithm>

namespace kit {
namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string asciiLowercase(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), lower);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Texts of different lengths are never equal.
    return std::ranges::equal(a, b, [](char x, char y) { return lower(x) == lower(y); });
}

} // namespace kit
