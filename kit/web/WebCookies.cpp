#include "kit/web/WebCookies.h"

#include "kit/foundation/RunLoop.h"
#include "kit/net/CookieStore.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace kit::web {
namespace {

// What the engine holds now, as last copied.
std::vector<Cookie>& mirrored()
{
    static std::vector<Cookie> cookies;
    return cookies;
}

bool sameSlot(const Cookie& a, const Cookie& b)
{
    return a.name == b.name && a.domain == b.domain && a.path == b.path;
}

SoupCookie* soupCookieOf(const Cookie& cookie)
{
    // No expiry: a session cookie, as the app's own are.
    SoupCookie* made = soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(),
        cookie.path.c_str(), -1);
    soup_cookie_set_secure(made, cookie.secure);
    soup_cookie_set_http_only(made, cookie.httpOnly);
    return made;
}

// Counts the engine's answers; the last one runs `then` unless the copy was cancelled.
struct Round {
    int pending = 0;
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    std::function<void()> then;

    void oneDone()
    {
        if (--pending == 0 && !*cancelled && then)
            then();
    }
};

// A cookie the engine could not take is left out; the page then goes without it.
void cookieAdded(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<Round>> round(static_cast<std::shared_ptr<Round>*>(data));
    GError* error = nullptr;
    webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    g_clear_error(&error);
    (*round)->oneDone();
}

void cookieDeleted(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<std::shared_ptr<Round>> round(static_cast<std::shared_ptr<Round>*>(data));
    GError* error = nullptr;
    webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
    g_clear_error(&error);
    (*round)->oneDone();
}

void copyNow(WebKitWebContext* context, const std::shared_ptr<Round>& round)
{
    WebKitCookieManager* manager =
        webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(context));
    const std::vector<Cookie> now = CookieStore::shared().allCookies();
    std::vector<Cookie>& before = mirrored();
    std::vector<const Cookie*> gone;
    for (const auto& old : before)
        if (std::none_of(now.begin(), now.end(), [&](const Cookie& c) { return sameSlot(c, old); }))
            gone.push_back(&old);
    std::vector<const Cookie*> changed;
    for (const auto& cookie : now)
        if (std::find(before.begin(), before.end(), cookie) == before.end())
            changed.push_back(&cookie);

    round->pending = int(gone.size() + changed.size()) + 1;
    for (const Cookie* cookie : gone) {
        SoupCookie* soup = soupCookieOf(*cookie);
        webkit_cookie_manager_delete_cookie(manager, soup, nullptr, cookieDeleted, new std::shared_ptr<Round>(round));
        soup_cookie_free(soup);
    }
    for (const Cookie* cookie : changed) {
        SoupCookie* soup = soupCookieOf(*cookie);
        webkit_cookie_manager_add_cookie(manager, soup, nullptr, cookieAdded, new std::shared_ptr<Round>(round));
        soup_cookie_free(soup);
    }
    before = now;
    round->oneDone();
}

void followStore(WebKitWebContext* context)
{
    static bool following = false;
    if (following)
        return;
    following = true;
    CookieStore::shared().setChangeObserver([context] {
        // The store may change on a request's worker thread; the engine is told on the main loop.
        dispatchAsyncMain([context] { copyNow(context, std::make_shared<Round>()); }).detach();
    });
}

} // namespace

Cancellable mirrorCookies(WebKitWebContext* context, std::function<void()> then)
{
    followStore(context);
    auto round = std::make_shared<Round>();
    round->then = std::move(then);
    std::weak_ptr<std::atomic<bool>> cancelled = round->cancelled;
    copyNow(context, round);
    return Cancellable([cancelled] {
        if (auto flag = cancelled.lock())
            *flag = true;
    });
}

} // namespace kit::web
