#pragma once
// The process-wide cookie store: what the app writes and what answers set, sent back to their host.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class URL;

// Whether a page of another site may make its requests carry the cookie; Unset as the answer left
// it (the engine then takes it as None).
enum class SameSite { Unset, None, Lax, Strict };

struct Cookie {
    std::string name;
    std::string value;
    // A host name ("api.example.com") matches that host only; with a leading "." it also matches
    // every host below it (the form a Set-Cookie "Domain" attribute gives).
    std::string domain;
    std::string origin;
    std::string path = "/";
    std::string version = "0";
    bool secure = false;
    // Sent with requests but hidden from page scripts.
    bool httpOnly = false;
    SameSite sameSite = SameSite::Unset;
    // Unix time (the main run loop's clock) from which the cookie is gone; none keeps it for the process.
    std::optional<double> expires;

    bool operator==(const Cookie&) const = default;
};

class CookieStore {
public:
    static CookieStore& shared();

    // Replaces the cookie of the same name, domain and path (it keeps its place among the others).
    // A name or value that could break the Cookie header (control characters, ";", or "=" in the
    // name) is refused, and so is a "." domain that is an address or a public suffix (".com").
    void setCookie(Cookie cookie);
    // Removes the cookie of that name, domain and path, if there is one.
    void deleteCookie(const std::string& name, std::string_view domain, const std::string& path);
    // Every cookie (none past its expiry) whose domain matches the host.
    std::vector<Cookie> cookiesForHost(std::string_view host) const;
    // One Set-Cookie header of an answer from `from`, taken as RFC 6265bis says: a Domain naming
    // another host or a public suffix other than the host itself is refused, and an address's cookie
    // stays its own; a Secure cookie, or one that would replace a Secure one, comes only over https;
    // SameSite=None comes only with Secure;
    // "__Secure-" and "__Host-" names keep their promises; without a Path the cookie belongs to the
    // answer's folder. Max-Age (else Expires) sets when it goes; an expired one removes its namesake.
    void takeSetCookie(std::string_view header, const URL& from);
    // "a=1; b=2" for a request to `url`, or "" when no cookie goes there: longer paths first, then
    // in the order the cookies were created.
    std::string cookieHeaderFor(const URL& url) const;
    // Every cookie kept (none past its expiry), in the order they were first set.
    std::vector<Cookie> allCookies() const;
    // Told after every change, on the thread that made it (one observer: the web engine's copy).
    void setChangeObserver(std::function<void()> observer);

private:
    CookieStore() = default;

    mutable std::mutex mutex_;
    std::vector<Cookie> cookies_;
    std::function<void()> changeObserver_;
    void changed() const;
    // A cookie from a plain-http answer may not replace, nor stand beside, a Secure one of its name.
    bool shadowsSecure(const Cookie& cookie) const;
};

} // namespace kit
