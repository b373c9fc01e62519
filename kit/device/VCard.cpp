#include "kit/device/VCard.h"

#include "kit/foundation/PercentEscape.h"

#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace kit {
namespace {

std::string upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
        [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

struct Property {
    std::string name; // upper case, without its group
    std::vector<std::string_view> parameters; // as written
    std::string_view value;
};

// "item1.TEL;TYPE=\"a;b:c\";PREF=1:138..." gives TEL, its two parameters and the number: a ";" or
// ":" inside a quoted parameter value does not count.
std::optional<Property> property(std::string_view line)
{
    Property found;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        if (quoted || (line[i] != ';' && line[i] != ':'))
            continue;
        std::string_view part = line.substr(start, i - start);
        if (start == 0) {
            if (size_t dot = part.rfind('.'); dot != std::string_view::npos)
                part.remove_prefix(dot + 1);
            found.name = upper(trimmed(part));
        } else {
            found.parameters.push_back(part);
        }
        start = i + 1;
        if (line[i] == ':') {
            found.value = line.substr(start);
            return found;
        }
    }
    return std::nullopt;
}

// vCard 2.1 names the encoding, or gives the value alone: "ENCODING=QUOTED-PRINTABLE", "QUOTED-PRINTABLE".
bool isQuotedPrintable(const Property& property)
{
    return std::ranges::any_of(property.parameters, [](std::string_view parameter) {
        std::string written = upper(trimmed(parameter));
        return written == "ENCODING=QUOTED-PRINTABLE" || written == "QUOTED-PRINTABLE";
    });
}

// Logical lines: a physical line that begins with a blank or a tab continues the one before it, and
// so does every line after a quoted-printable one that ends in "=" (a soft line break, taken out).
std::vector<std::string> unfoldedLines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> lines;
    bool quotedPrintable = false;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (quotedPrintable && lines.back().ends_with('=')) {
            lines.back().pop_back();
            lines.back().append(line);
        } else if ((line.starts_with(' ') || line.starts_with('\t')) && !lines.empty()) {
            lines.back().append(line.substr(1));
        } else {
            lines.emplace_back(line);
            auto found = property(line);
            quotedPrintable = found && isQuotedPrintable(*found);
        }
    }
    return lines;
}

// "=E5=BC=A0" gives the bytes of 张; an "=" without two hex digits stays as it is.
std::string decodedQuotedPrintable(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        const char* hex = text.data() + i + 1;
        if (text[i] == '=' && i + 2 < text.size() && std::from_chars(hex, hex + 2, byte, 16).ptr == hex + 2) {
            bytes += static_cast<char>(byte);
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// The value as written, quoted-printable undone.
std::string decodedValue(const Property& property)
{
    std::string_view value = trimmed(property.value);
    return isQuotedPrintable(property) ? decodedQuotedPrintable(value) : std::string(value);
}

// Splits at every `separator` that is not escaped by a backslash, then undoes the escapes.
std::vector<std::string> unescapedParts(std::string_view value, char separator)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            char next = value[++i];
            parts.back() += next == 'n' || next == 'N' ? '\n' : next;
        } else if (c == separator && separator != '\0') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string unescaped(std::string_view value)
{
    return unescapedParts(value, '\0').front();
}

// vCard 4.0 writes a number as a tel URI: the number is what follows the scheme, escapes undone,
// without the URI's parameters (";ext=", ";phone-context=").
std::string phoneNumber(std::string value)
{
    if (upper(std::string_view(value).substr(0, 4)) != "TEL:")
        return value;
    std::string_view number = std::string_view(value).substr(4);
    return percentUnescape(number.substr(0, number.find(';')));
}

bool isWrittenFamilyNameFirst(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        UErrorCode status = U_ZERO_ERROR;
        switch (uscript_getScript(c, &status)) {
        case USCRIPT_HAN:
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_HANGUL:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The name a phone shows for a card without FN, from N (family; given; additional; prefixes;
// suffixes): "Dr. Maria Ana Lopez Jr.", but the family name first and nothing between for Chinese,
// Japanese and Korean names: "欧阳大山".
std::string compositeName(std::vector<std::string> parts)
{
    parts.resize(5);
    bool familyFirst = isWrittenFamilyNameFirst(parts[0] + parts[1]);
    std::string name;
    for (size_t i : familyFirst ? std::array<size_t, 5>{3, 0, 2, 1, 4} : std::array<size_t, 5>{3, 1, 2, 0, 4}) {
        if (parts[i].empty())
            continue;
        if (!name.empty() && !familyFirst)
            name += ' ';
        name += parts[i];
    }
    return name;
}

} // namespace

std::vector<Contact> parseVCards(std::string_view text)
{
    std::vector<Contact> contacts;
    bool inCard = false;
    bool hasFormattedName = false;
    for (const auto& line : unfoldedLines(text)) {
        auto found = property(line);
        if (!found)
            continue;
        std::string value = decodedValue(*found);
        if (found->name == "BEGIN" && upper(value) == "VCARD") {
            contacts.emplace_back();
            inCard = true;
            hasFormattedName = false;
        } else if (found->name == "END" && upper(value) == "VCARD") {
            inCard = false;
        } else if (!inCard) {
            continue;
        } else if (found->name == "FN") {
            if (std::string name = unescaped(value); !name.empty()) {
                contacts.back().compositeName = std::move(name);
                hasFormattedName = true;
            }
        } else if (found->name == "N") {
            auto parts = unescapedParts(value, ';');
            contacts.back().lastName = parts[0];
            contacts.back().firstName = parts.size() > 1 ? parts[1] : "";
            if (!hasFormattedName)
                contacts.back().compositeName = compositeName(std::move(parts));
        } else if (found->name == "TEL") {
            std::string phone = phoneNumber(unescaped(value));
            if (!phone.empty())
                contacts.back().phones.push_back(std::move(phone));
        }
    }
    return contacts;
}

} // namespace kit
