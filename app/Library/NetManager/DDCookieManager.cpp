#include "app/Library/NetManager/DDCookieManager.h"

#include "app/Library/NetManager/DDSettings.h"
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"

DDCookieManager& DDCookieManager::sharedInstance()
{
    static DDCookieManager manager;
    return manager;
}

void DDCookieManager::setCookieWithName(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    auto base = kit::URL::parse(DDSettings::baseURL());
    if (!base)
        return;
    kit::Cookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = base->host();
    cookie.origin = base->host();
    cookie.path = "/";
    cookie.version = "0";
    // The sign-in token goes with every request, pages' included, but no page script may read it.
    cookie.httpOnly = name == "token";
    // A page of another site must not make its requests (a form posted to the service) carry them.
    cookie.sameSite = kit::SameSite::Lax;
    kit::CookieStore::shared().setCookie(std::move(cookie));
}

void DDCookieManager::deleteCookieWithName(const std::string& name)
{
    if (auto base = kit::URL::parse(DDSettings::baseURL()))
        kit::CookieStore::shared().deleteCookie(name, base->host(), "/");
}
