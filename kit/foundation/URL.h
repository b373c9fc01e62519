#pragma once
// An address as the app receives it: a picture, a page, a link into the app ("tillor://closeWebView").
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class URL {
public:
    // Absolute addresses only: "scheme://[user@]host[:port]/path?query#fragment" or "scheme:path".
    // Rejects spaces, control characters, non-ASCII bytes, characters an address may not hold as
    // they are ("<>\"\\^`{|}"), a second "#" and a "%" not followed by two hex digits.
    static std::optional<URL> parse(std::string_view text);

    const std::string& string() const { return string_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; } // 0 when absent
    const std::string& path() const { return path_; } // still escaped as written
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }

    // "scheme://host[:port]" as a page's location.origin says it: scheme and host in lower case,
    // the scheme's own port (80, 443) left out.
    std::string origin() const;

    // Names and values percent-decoded; "+" stays "+"; an item without "=" has the empty value.
    std::vector<std::pair<std::string, std::string>> queryItems() const;
    // The value of the first item with that name.
    std::optional<std::string> queryItem(std::string_view name) const;

    bool operator==(const URL& other) const { return string_ == other.string_; }

private:
    URL() = default;

    std::string string_;
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string path_;
    std::string query_;
    std::string fragment_;
};

} // namespace kit
