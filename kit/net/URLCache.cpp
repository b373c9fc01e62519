/*
 * Keeps one process-wide map from address to cached response. Each call locks a mutex, and a
 * shared-state reset empties the map.
 */
#include "kit/net/URLCache.h"

#include "kit/foundation/SharedState.h"

namespace kit {

URLCache& URLCache::shared()
{
    // The reset hook is registered inside the one-time initialiser, so it is registered once
    // however often shared() is called.
    static URLCache& cache = []() -> URLCache& {
        static URLCache made;
        onSharedStateReset([] { made.removeAll(); });
        return made;
    }();
    return cache;
}

void URLCache::store(const std::string& url, CachedResponse response)
{
    std::lock_guard lock(mutex_);
    responses_[url] = std::move(response);
}

std::optional<CachedResponse> URLCache::lookup(const std::string& url) const
{
    std::lock_guard lock(mutex_);
    auto it = responses_.find(url);
    if (it == responses_.end())
        return std::nullopt;
    return it->second;
}

void URLCache::removeAll()
{
    std::lock_guard lock(mutex_);
    responses_.clear();
}

bool URLCache::empty() const
{
    std::lock_guard lock(mutex_);
    return responses_.empty();
}

} // namespace kit
