/*
 * Keeps the process's cookies in one mutex-guarded list and applies the rules for accepting,
 * matching and sending them. takeSetCookie parses a Set-Cookie header against the URL it came
 * from, applies the domain, path, Secure, SameSite and name-prefix checks, and then either deletes
 * (when already expired) or stores through setCookie. setCookie and deleteCookie replace or remove
 * by the name, domain and path triple and call changed outside the lock. Readers filter out
 * expired cookies by the main run loop's clock, and setCookie purges them from the list.
 */
#include "kit/net/CookieStore.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/URL.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <libpsl.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>

namespace kit {
namespace {

// Trims only spaces and tabs; an all-blank input gives an empty string.
std::string trimmed(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

// Control bytes, DEL and ';' are refused in both names and values; names also may not hold '=' or
// a space.
bool safeForHeader(std::string_view text, bool isName)
{
    return std::none_of(text.begin(), text.end(), [isName](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == ';' || (isName && (c == '=' || c == ' '));
    });
}

bool isIPAddress(std::string_view host)
{
    // Strips the brackets from an IPv6 literal such as [::1] so that inet_pton can parse it.
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    std::string text(host);
    // Sized for the larger IPv6 form, so either parse fits in the buffer.
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), address) == 1 || inet_pton(AF_INET6, text.c_str(), address) == 1;
}

// "com", "co.uk", "github.io": no cookie may cover every site under one of these.
bool isPublicSuffix(const std::string& domain)
{
    // Checks libpsl's built-in list; PSL_TYPE_ANY counts both ICANN and private entries.
    return psl_is_public_suffix2(psl_builtin(), domain.c_str(), PSL_TYPE_ANY) != 0;
}

bool domainMatches(std::string_view domain, std::string_view host)
{
    // Without a leading dot the cookie is host-only and needs an exact match.
    if (!domain.starts_with('.'))
        return domain == host;
    std::string_view bare = domain.substr(1);
    if (host == bare)
        return true;
    // An address has no parent domains: 10.0.0.1 is not "below" 0.0.1.
    return host.size() > domain.size() && host.ends_with(domain) && !isIPAddress(host);
}

// Either domain is the other or below it (leading dots aside).
bool domainsOverlap(std::string_view a, std::string_view b)
{
    auto bare = [](std::string_view d) { return d.starts_with('.') ? d.substr(1) : d; };
    // Tries each domain as the parent of the other, so .example.com and a.example.com overlap
    // whichever order they are given in.
    return domainMatches("." + std::string(bare(a)), bare(b)) || domainMatches("." + std::string(bare(b)), bare(a));
}

// The folder of the answer's path: "/user/submit/login" gives "/user/submit", "/entrance" gives "/".
std::string defaultPath(std::string_view requestPath)
{
    const size_t last = requestPath.rfind('/');
    // An empty path, or one not starting with '/', also gives "/"; so does a path whose only slash
    // is the first character.
    if (!requestPath.starts_with('/') || last == 0)
        return "/";
    return std::string(requestPath.substr(0, last));
}

SameSite sameSiteOf(std::string_view value)
{
    const std::string lower = asciiLowercase(value);
    if (lower == "strict")
        return SameSite::Strict;
    if (lower == "lax")
        return SameSite::Lax;
    if (lower == "none")
        return SameSite::None;
    // Unrecognized values, including an empty one, give Unset rather than an error.
    return SameSite::Unset;
}

// A Max-Age is an optional '-' and digits; anything else ("2x", "2.5", "") is no Max-Age at all.
// Digits past what a number holds count as the largest.
std::optional<long long> maxAgeSeconds(std::string_view value)
{
    const bool negative = value.starts_with('-');
    const std::string_view digits = value.substr(negative ? 1 : 0);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long seconds = 0;
    // On overflow, 99999999999999999999 becomes the largest long long, and a leading '-' makes it
    // the most negative value but one.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), seconds).ec != std::errc())
        seconds = std::numeric_limits<long long>::max();
    return negative ? -seconds : seconds;
}

bool startsWithInAnyCase(std::string_view text, std::string_view prefix)
{
    // Both sides are lowercased, so __secure-x also counts as carrying the __Secure- prefix.
    return text.size() >= prefix.size() && asciiLowercase(text.substr(0, prefix.size())) == asciiLowercase(prefix);
}

double now()
{
    return RunLoop::main().now();
}

bool expired(const Cookie& cookie, double at)
{
    // A cookie with no expires never counts as expired.
    return cookie.expires && *cookie.expires <= at;
}

bool pathMatches(std::string_view cookiePath, std::string_view requestPath)
{
    // An empty request path is treated as the root.
    if (requestPath.empty())
        requestPath = "/";
    if (!requestPath.starts_with(cookiePath))
        return false;
    // Cookie path /docs matches /docs and /docs/a but not /docsx; cookie path /docs/ matches
    // /docs/a.
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
        requestPath[cookiePath.size()] == '/';
}

} // namespace

CookieStore& CookieStore::shared()
{
    // The lambda runs once, on first use, so the reset hook is registered only once.
    static CookieStore& store = []() -> CookieStore& {
        static CookieStore made;
        // The web engine's copy stays: it follows the store at its next copy.
        onSharedStateReset([] {
            std::lock_guard lock(made.mutex_);
            made.cookies_.clear();
        });
        return made;
    }();
    return store;
}

void CookieStore::setCookie(Cookie cookie)
{
    // Empty names and unsafe bytes are dropped silently: nothing is stored and the observer is not
    // told.
    if (cookie.name.empty() || !safeForHeader(cookie.name, true) || !safeForHeader(cookie.value, false))
        return;
    // Lowercased so that the triple comparisons and domainMatches, which take lowercased hosts,
    // agree with the stored form.
    cookie.domain = asciiLowercase(cookie.domain);
    if (cookie.domain.starts_with('.')) {
        const std::string bare = cookie.domain.substr(1);
        // A domain cookie may not cover an address or a public suffix, so .co.uk and .10.0.0.1 are
        // refused, as is a lone "." (whose bare form is empty).
        if (bare.empty() || isIPAddress(bare) || isPublicSuffix(bare))
            return;
    }
    {
        std::lock_guard lock(mutex_);
        // Expired cookies are purged on each write; readers filter them out as well.
        std::erase_if(cookies_, [at = now()](const Cookie& c) { return expired(c, at); });
        auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const Cookie& c) {
            return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
        });
        // Replacing in place keeps the cookie's position, and cookieHeaderFor relies on that
        // position to order ties by creation.
        if (same != cookies_.end())
            *same = std::move(cookie);
        else
            cookies_.push_back(std::move(cookie));
    }
    // Called after the lock is released, so an observer can call back into the store.
    changed();
}

void CookieStore::deleteCookie(const std::string& name, std::string_view domain, const std::string& path)
{
    const std::string lowerDomain = asciiLowercase(domain);
    {
        std::lock_guard lock(mutex_);
        // When nothing matched, it returns without telling the observer. The domain is compared in
        // lowercase and the path exactly.
        if (std::erase_if(cookies_,
                [&](const Cookie& c) { return c.name == name && c.domain == lowerDomain && c.path == path; }) == 0)
            return;
    }
    changed();
}

std::vector<Cookie> CookieStore::cookiesForHost(std::string_view host) const
{
    std::string lowerHost = asciiLowercase(host);
    const double at = now();
    std::lock_guard lock(mutex_);
    std::vector<Cookie> found;
    // Filters by domain and expiry only; path and Secure are not considered here.
    for (const auto& cookie : cookies_) {
        if (domainMatches(cookie.domain, lowerHost) && !expired(cookie, at))
            found.push_back(cookie);
    }
    return found;
}

void CookieStore::takeSetCookie(std::string_view header, const URL& from)
{
    std::string host = asciiLowercase(from.host());
    const bool secureOrigin = asciiLowercase(from.scheme()) == "https";
    Cookie cookie;
    cookie.origin = host;
    cookie.domain = host;
    cookie.path = defaultPath(from.path());
    bool domainGiven = false;
    bool pathGiven = false;
    // Max-Age wins over Expires when an answer sends both.
    std::optional<double> byAge;
    std::optional<double> byDate;

    size_t start = 0;
    bool first = true;
    // Uses <= so the segment after the last ';' is parsed too; start = end + 1 then passes the
    // size and ends the loop.
    while (start <= header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view part = header.substr(start, end - start);
        size_t equals = part.find('=');
        std::string name = trimmed(part.substr(0, equals));
        std::string value = equals == std::string_view::npos ? std::string() : trimmed(part.substr(equals + 1));
        // The first segment is the name=value pair, and a header without '=' there is ignored
        // entirely. An empty name gets this far, and setCookie rejects it.
        if (first) {
            if (equals == std::string_view::npos)
                return;
            cookie.name = name;
            cookie.value = value;
            first = false;
        } else {
            std::string attribute = asciiLowercase(name);
            if (attribute == "domain" && !value.empty()) {
                std::string bare = asciiLowercase(value.starts_with('.') ? value.substr(1) : value);
                domainGiven = true;
                // From host a.example.com: Domain=a.example.com stores .a.example.com,
                // Domain=example.com stores .example.com, and Domain=other.com or Domain=com
                // rejects the whole header.
                if (bare == host) {
                    // Naming the host itself: an address or a suffix keeps the cookie to this host.
                    cookie.domain = isIPAddress(host) || isPublicSuffix(host) ? host : "." + host;
                } else if (isIPAddress(host) || isPublicSuffix(bare) || !domainMatches("." + bare, host)) {
                    return; // a host may not set cookies for another, nor for a whole suffix
                } else {
                    cookie.domain = "." + bare;
                }
            } else if (attribute == "path") {
                // A Path that is empty or doesn't start with '/' falls back to the default path
                // and doesn't count as given, which matters for the __Host- check.
                pathGiven = value.starts_with('/');
                cookie.path = pathGiven ? value : defaultPath(from.path());
            } else if (attribute == "secure") {
                cookie.secure = true;
            } else if (attribute == "httponly") {
                cookie.httpOnly = true;
            } else if (attribute == "samesite") {
                cookie.sameSite = sameSiteOf(value);
            } else if (attribute == "max-age") {
                // A Max-Age of zero or less sets an expiry of 0, which expired treats as past on
                // any non-negative clock, so the cookie is deleted below.
                if (auto seconds = maxAgeSeconds(value))
                    byAge = *seconds <= 0 ? 0 : now() + double(*seconds);
            } else if (attribute == "expires") {
                // curl_getdate returns -1 for a date it cannot parse; such an Expires is ignored.
                std::time_t when = curl_getdate(value.c_str(), nullptr);
                if (when != -1)
                    byDate = double(when);
            }
        }
        start = end + 1;
    }

    // Secure cookies are accepted only from https answers.
    if (cookie.secure && !secureOrigin)
        return;
    // Any site's page may make requests carry it: only over a secure channel.
    if (cookie.sameSite == SameSite::None && !cookie.secure)
        return;
    if (startsWithInAnyCase(cookie.name, "__Secure-") && !cookie.secure)
        return;
    // __Host- also requires no Domain attribute and a Path of exactly "/", which keeps the cookie
    // host-only and at the root.
    if (startsWithInAnyCase(cookie.name, "__Host-") &&
        !(cookie.secure && !domainGiven && pathGiven && cookie.path == "/"))
        return;
    // An http answer may not set a cookie that overlaps a stored Secure cookie with the same name,
    // domain and path coverage.
    if (!secureOrigin && shadowsSecure(cookie))
        return;
    // When neither attribute is given, expires stays empty and the cookie never expires.
    cookie.expires = byAge ? byAge : byDate;
    if (expired(cookie, now()))
        return deleteCookie(cookie.name, cookie.domain, cookie.path);
    setCookie(std::move(cookie));
}

bool CookieStore::shadowsSecure(const Cookie& cookie) const
{
    const double at = now();
    std::lock_guard lock(mutex_);
    // pathMatches(kept.path, cookie.path) asks whether the kept cookie's path covers the new one's
    // path.
    return std::any_of(cookies_.begin(), cookies_.end(), [&](const Cookie& kept) {
        return kept.secure && !expired(kept, at) && kept.name == cookie.name &&
            domainsOverlap(kept.domain, cookie.domain) && pathMatches(kept.path, cookie.path);
    });
}

std::string CookieStore::cookieHeaderFor(const URL& url) const
{
    std::string host = asciiLowercase(url.host());
    bool secureScheme = asciiLowercase(url.scheme()) == "https";
    const double at = now();
    std::vector<const Cookie*> going;
    std::lock_guard lock(mutex_);
    for (const auto& cookie : cookies_) {
        // The host and path have to match, Secure cookies go only over https, and expired cookies
        // are skipped.
        if (domainMatches(cookie.domain, host) && pathMatches(cookie.path, url.path()) &&
            (!cookie.secure || secureScheme) && !expired(cookie, at))
            going.push_back(&cookie);
    }
    // The most specific path first; among equals, the one created first (the store keeps that
    // order, a replaced cookie keeping its place).
    std::stable_sort(
        going.begin(), going.end(), [](const Cookie* a, const Cookie* b) { return a->path.size() > b->path.size(); });
    std::string header;
    // The pointers into cookies_ stay valid because the lock is held until the header has been
    // built.
    for (const Cookie* cookie : going) {
        if (!header.empty())
            header += "; ";
        // Produces the request form: name=value pairs joined by "; ", with no attributes.
        header += cookie->name + "=" + cookie->value;
    }
    return header;
}

std::vector<Cookie> CookieStore::allCookies() const
{
    const double at = now();
    std::lock_guard lock(mutex_);
    std::vector<Cookie> live;
    std::copy_if(
        cookies_.begin(), cookies_.end(), std::back_inserter(live), [at](const Cookie& c) { return !expired(c, at); });
    return live;
}

void CookieStore::setChangeObserver(std::function<void()> observer)
{
    // Set under the same mutex that changed uses to read it.
    std::lock_guard lock(mutex_);
    changeObserver_ = std::move(observer);
}

void CookieStore::changed() const
{
    std::function<void()> observer;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and then called without it, so the observer can call back into the
        // store.
        observer = changeObserver_;
    }
    if (observer)
        observer();
}

} // namespace kit
