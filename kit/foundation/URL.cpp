/*
 * Parses an absolute address by checking every character, taking the scheme before the first
 * colon, then cutting off the fragment at the first "#" and the query at the first "?". What
 * remains is an authority when it starts with "//", and a path either way. The pieces are copied
 * into the URL's fields along with the whole text, so origin() and the query readers work from
 * those fields without parsing again.
 */
#include "kit/foundation/URL.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/foundation/PercentEscape.h"

namespace kit {
namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Every byte printable ASCII and allowed in an address; every "%" starts a full escape; one "#" at most.
bool hasOnlyAddressCharacters(std::string_view text)
{
    static constexpr std::string_view forbidden = "<>\"\\^`{|}";
    bool seenHash = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Non-ASCII bytes fail one of the two tests whichever signedness char has: they are
        // negative when signed (below 0x20) and 0x80 and up when unsigned.
        if (c <= 0x20 || c >= 0x7F || forbidden.find(c) != std::string_view::npos)
            return false;
        if (c == '#') {
            if (seenHash)
                return false;
            seenHash = true;
        }
        // A "%" needs two characters after it: in "a%2" (size 3) the "%" is at 1, and 1 + 2 = 3
        // reaches the size, so the text is rejected.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])))
            return false;
    }
    return true;
}

std::optional<int> parsePort(std::string_view digits)
{
    // Five digits at most keeps the sum far from int overflow before the range check. "65536"
    // fails at the check below; "000080" fails here even though its value is 80.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<URL> URL::parse(std::string_view text)
{
    if (text.empty() || !hasOnlyAddressCharacters(text))
        return std::nullopt;

    size_t colon = text.find(':');
    // A text such as "localhost:80" still passes as scheme "localhost" with path "80", since
    // nothing here asks for "//".
    if (colon == std::string_view::npos || colon == 0 || !isAlpha(text[0]))
        return std::nullopt;
    for (char c : text.substr(0, colon)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }

    URL url;
    url.string_ = std::string(text);
    url.scheme_ = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);

    // The fragment is cut before the query, so a "?" after the "#" stays in the fragment:
    // "a:b#c?d" has fragment "c?d" and no query.
    if (size_t hash = rest.find('#'); hash != std::string_view::npos) {
        url.fragment_ = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (size_t question = rest.find('?'); question != std::string_view::npos) {
        url.query_ = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }

    // The authority ends at the first "/", which stays at the front of the path; with no "/" the
    // path is empty.
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        size_t slash = rest.find('/');
        std::string_view authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Everything up to the last "@" is user information and is dropped; it never reaches any
        // field.
        if (size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority = authority.substr(at + 1);
        // A bracketed IPv6 host keeps its colons.
        size_t hostEnd = 0;
        if (authority.starts_with('[')) {
            hostEnd = authority.find(']');
            if (hostEnd == std::string_view::npos)
                return std::nullopt;
            ++hostEnd;
        } else {
            hostEnd = authority.find(':');
            if (hostEnd == std::string_view::npos)
                hostEnd = authority.size();
        }
        url.host_ = std::string(authority.substr(0, hostEnd));
        std::string_view afterHost = authority.substr(hostEnd);
        // Only ":" may follow the host. A lone ":" with no digits is accepted and leaves the port
        // at 0, which means absent.
        if (!afterHost.empty()) {
            if (afterHost[0] != ':')
                return std::nullopt;
            if (afterHost.size() > 1) {
                auto port = parsePort(afterHost.substr(1));
                if (!port)
                    return std::nullopt;
                url.port_ = *port;
            }
        }
    }
    // For the "scheme:path" form, everything after the colon that is not query or fragment is the
    // path.
    url.path_ = std::string(rest);
    return url;
}

std::string URL::origin() const
{
    const std::string scheme = asciiLowercase(scheme_);
    std::string origin = scheme + "://" + asciiLowercase(host_);
    const bool ownPort = (scheme == "http" && port_ == 80) || (scheme == "https" && port_ == 443);
    if (port_ != 0 && !ownPort)
        origin += ":" + std::to_string(port_);
    return origin;
}

std::vector<std::pair<std::string, std::string>> URL::queryItems() const
{
    std::vector<std::pair<std::string, std::string>> items;
    std::string_view rest = query_;
    // Empty items from "&&" or a trailing "&" are skipped. The value runs from the first "=" to
    // the end of the item: "a=b=c&&d" gives ("a", "b=c") and ("d", "").
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (item.empty())
            continue;
        size_t eq = item.find('=');
        std::string_view name = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        items.emplace_back(percentUnescape(name), percentUnescape(value));
    }
    return items;
}

std::optional<std::string> URL::queryItem(std::string_view name) const
{
    // The whole list is decoded on each call. When a name is repeated, the earliest item wins.
    for (auto& [itemName, value] : queryItems()) {
        if (itemName == name)
            return value;
    }
    return std::nullopt;
}

} // namespace kit
