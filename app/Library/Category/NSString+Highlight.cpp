#include "app/Library/Category/NSString+Highlight.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "kit/graphics/Utf16.h"

#include <vector>

namespace NSString {
namespace {

constexpr std::string_view openTag = "<qem>";
constexpr std::string_view closeTag = "</qem>";

struct ByteSpan {
    std::size_t start, end;
};

// The line terminators a regular expression's "." does not match: LF, VT, FF, CR, NEL, LS, PS.
bool isLineTerminatorAt(std::string_view s, std::size_t i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x0A && c <= 0x0D)
        return true;
    std::string_view rest = s.substr(i);
    return rest.starts_with("\xC2\x85") || rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9");
}

// Matches of "<qem>(.+?)</qem>" from left to right: the shortest span with at least one character,
// never across a line terminator. Tags are ASCII, so walking bytes finds the same spans as characters.
std::vector<ByteSpan> taggedSpans(std::string_view s)
{
    std::vector<ByteSpan> spans;
    std::size_t from = 0;
    while ((from = s.find(openTag, from)) != std::string_view::npos) {
        std::size_t content = from + openTag.size();
        std::size_t end = std::string_view::npos;
        for (std::size_t q = content; q < s.size() && !isLineTerminatorAt(s, q); ++q) {
            if (q > content && s.substr(q).starts_with(closeTag)) {
                end = q + closeTag.size();
                break;
            }
        }
        if (end == std::string_view::npos) {
            ++from;
            continue;
        }
        spans.push_back({from, end});
        from = end;
    }
    return spans;
}

// Every "<qem>" and "</qem>", left to right.
std::vector<ByteSpan> tags(std::string_view s)
{
    std::vector<ByteSpan> found;
    for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
        std::string_view rest = s.substr(i);
        if (rest.starts_with(openTag))
            found.push_back({i, i + openTag.size()});
        else if (rest.starts_with(closeTag))
            found.push_back({i, i + closeTag.size()});
    }
    return found;
}

kit::Range toRange(std::string_view s, ByteSpan span)
{
    std::size_t start = kit::utf16::fromUtf8Offset(s, span.start);
    return {start, kit::utf16::fromUtf8Offset(s, span.end) - start};
}

} // namespace

std::optional<kit::AttributedString> dd_parsedTagStrWithFont(std::string_view self, const kit::Font& font)
{
    if (!dd_isValid(self))
        return std::nullopt;
    kit::AttributedString text(std::string(self), {UIColor::dd_textColorA(), font, kit::LineBreakMode::TruncateTail});
    for (ByteSpan span : taggedSpans(self))
        text.addColor(toRange(self, span), UIColor::dd_lightGreenColor());
    // From the last tag to the first, so the positions of the earlier ones stay right.
    std::vector<ByteSpan> found = tags(self);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        text.replaceCharacters(toRange(self, *it), "");
    return text;
}

} // namespace NSString
