#pragma once
// Writes the service's cookies (device identity, sign-in token) into the shared cookie store.
#include <string>

class DDCookieManager {
public:
    static DDCookieManager& sharedInstance();

    // A session cookie for the service's host, path "/", SameSite=Lax, replacing one of the same
    // name; "token" is HttpOnly. A missing or empty value writes nothing, so the earlier cookie stays.
    void setCookieWithName(const std::string& name, const std::string& value);
    // Removes the service's cookie of that name, as setCookieWithName writes it.
    void deleteCookieWithName(const std::string& name);

private:
    DDCookieManager() = default;
};
