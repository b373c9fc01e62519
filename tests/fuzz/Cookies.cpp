// A Set-Cookie header from the service or a page: whatever the store keeps must still make a Cookie
// header that cannot be split or cut short.
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const kit::URL from = *kit::URL::parse("https://api.tillora.example/user/submit/login");
    auto& store = kit::CookieStore::shared();
    store.takeSetCookie(std::string_view(reinterpret_cast<const char*>(data), size), from);
    for (const auto& url : {from, *kit::URL::parse("http://www.tillora.example/")})
        for (unsigned char c : store.cookieHeaderFor(url))
            if (c < 0x20 || c == 0x7f) {
                std::fprintf(stderr, "cookies: a control character in the Cookie header\n");
                std::abort();
            }
    // Each input starts from an empty store.
    for (const auto& cookie : store.allCookies())
        store.deleteCookie(cookie.name, cookie.domain, cookie.path);
    return 0;
}
