#include "kit/device/VCard.h"

#include <algorithm>
#include <cctype>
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

// Logical lines: a physical line that begins with a blank or a tab continues the one before it.
std::vector<std::string> unfoldedLines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if ((line.starts_with(' ') || line.starts_with('\t')) && !lines.empty())
            lines.back().append(line.substr(1));
        else
            lines.emplace_back(line);
    }
    return lines;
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

struct Property {
    std::string name; // upper case, without its group
    std::string_view value;
};

// "item1.TEL;TYPE=CELL:138..." gives TEL and its value. The colon inside a quoted parameter does not count.
std::optional<Property> property(std::string_view line)
{
    bool quoted = false;
    size_t colon = std::string_view::npos;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view name = line.substr(0, std::min(line.find(';'), colon));
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    return Property{upper(trimmed(name)), line.substr(colon + 1)};
}

} // namespace

std::vector<Contact> parseVCards(std::string_view text)
{
    std::vector<Contact> contacts;
    bool inCard = false;
    for (const auto& line : unfoldedLines(text)) {
        auto found = property(line);
        if (!found)
            continue;
        std::string value = upper(trimmed(found->value));
        if (found->name == "BEGIN" && value == "VCARD") {
            contacts.emplace_back();
            inCard = true;
        } else if (found->name == "END" && value == "VCARD") {
            inCard = false;
        } else if (!inCard) {
            continue;
        } else if (found->name == "FN") {
            contacts.back().compositeName = unescaped(trimmed(found->value));
        } else if (found->name == "N") {
            auto parts = unescapedParts(trimmed(found->value), ';');
            contacts.back().lastName = parts[0];
            contacts.back().firstName = parts.size() > 1 ? parts[1] : "";
        } else if (found->name == "TEL") {
            std::string phone = unescaped(trimmed(found->value));
            if (!phone.empty())
                contacts.back().phones.push_back(std::move(phone));
        }
    }
    return contacts;
}

} // namespace kit
