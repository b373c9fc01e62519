#pragma once
// The process-wide cache of answers by address. The request road stores nothing here; signing out
// empties it.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kit {

struct CachedResponse {
    long status = 0;
    std::string contentType;
    std::string body;
};

class URLCache {
public:
    static URLCache& shared();

    void store(const std::string& url, CachedResponse response);
    std::optional<CachedResponse> lookup(const std::string& url) const;
    void removeAll();
    bool empty() const;

private:
    URLCache() = default;

    mutable std::mutex mutex_;
    std::map<std::string, CachedResponse> responses_;
};

} // namespace kit
