/*
 * Small text helpers. converToURL turns spaces into '+', copies well-formed percent escapes
 * unchanged, and percent-escapes the runs between them while keeping addressCharacters.
 */
#include "app/Library/Category/NSString+Additions.h"

#include "kit/foundation/PercentEscape.h"

#include <algorithm>

namespace NSString {
namespace {

// What the legacy address escaping lets stand as it is, besides letters and digits.
constexpr std::string_view addressCharacters = "-_.!~*'();/?:@&=+$,#";

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isEscapeAt(std::string_view text, size_t i)
{
    // A '%' counts as an escape only when two hex digits follow it.
    return text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
}

} // namespace

bool dd_isValid(std::string_view self)
{
    return !self.empty();
}

bool dd_containString(std::string_view self, std::string_view other)
{
    return !other.empty() && self.find(other) != std::string_view::npos;
}

std::optional<kit::URL> converToURL(std::string_view self)
{
    std::string spaced(self);
    std::replace(spaced.begin(), spaced.end(), ' ', '+');
    std::string_view text = spaced;
    std::string escaped;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isEscapeAt(text, i))
            continue;
        // Escapes the run before the escape, then copies its three characters as they are; "a
        // b%20c" keeps "a+b", "%20" and "c".
        escaped += kit::percentEscape(text.substr(start, i - start), addressCharacters);
        escaped += text.substr(i, 3);
        // Skips the two digits, and start moves just past the escape.
        i += 2;
        start = i + 1;
    }
    // The tail after the last escape, or the whole text when there is none.
    escaped += kit::percentEscape(text.substr(start), addressCharacters);
    return kit::URL::parse(escaped);
}

std::string dd_smallImgUrl(std::string_view self)
{
    return std::string(self);
}

} // namespace NSString
