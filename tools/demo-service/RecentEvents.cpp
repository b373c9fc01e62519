/*
 * Keeps each key's event times in a deque, in the order they were added. Reads drop the aged
 * entries at the front and erase a key that is left empty. add sweeps out wholly aged keys from
 * time to time.
 */
#include "tools/demo-service/RecentEvents.h"

namespace demo {
namespace {

constexpr std::size_t kKeysBeforeFirstSweep = 64;

} // namespace

std::deque<std::int64_t>* RecentEvents::recent(const std::string& key, std::int64_t now)
{
    auto found = times_.find(key);
    if (found == times_.end())
        return nullptr;
    auto& times = found->second;
    // An event at exactly now - window counts as aged: with window 3600 and now 10000, 6400 goes
    // and 6401 stays.
    while (!times.empty() && times.front() <= now - window_)
        times.pop_front();
    if (times.empty()) {
        times_.erase(found);
        return nullptr;
    }
    return &times;
}

std::size_t RecentEvents::count(const std::string& key, std::int64_t now)
{
    auto* times = recent(key, now);
    return times ? times->size() : 0;
}

std::optional<std::int64_t> RecentEvents::latest(const std::string& key, std::int64_t now)
{
    auto* times = recent(key, now);
    return times ? std::optional(times->back()) : std::nullopt;
}

void RecentEvents::undoLatest(const std::string& key)
{
    auto found = times_.find(key);
    if (found == times_.end())
        return;
    // Pops the last added time without checking the window.
    found->second.pop_back();
    if (found->second.empty())
        times_.erase(found);
}

void RecentEvents::add(const std::string& key, std::int64_t now)
{
    // A sweep whenever the keys have doubled since the last: its cost spreads over the additions.
    if (times_.size() >= 2 * keptAfterSweep_ + kKeysBeforeFirstSweep) {
        // Only each key's last added time is checked, so a key goes when that time has aged. After
        // a sweep that keeps 10 keys, the next sweep comes at 2 * 10 + 64 = 84 keys.
        std::erase_if(times_, [&](const auto& entry) { return entry.second.back() <= now - window_; });
        keptAfterSweep_ = times_.size();
    }
    times_[key].push_back(now);
}

} // namespace demo
