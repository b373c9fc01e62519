#pragma once
// Times of recent events by key (a phone, a client's address), each forgotten once it is older than
// the window: the memory of a rate limit. Keys whose events have all aged out are dropped as the
// record grows, so it holds about as many keys as were busy within the window. Not locked.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

namespace demo {

class RecentEvents {
public:
    explicit RecentEvents(std::int64_t window) : window_(window) {}

    // The key's events within the window before now.
    std::size_t count(const std::string& key, std::int64_t now);
    // The time of the key's latest event within the window; none without one.
    std::optional<std::int64_t> latest(const std::string& key, std::int64_t now);
    void add(const std::string& key, std::int64_t now);
    // Takes back the key's latest event.
    void undoLatest(const std::string& key);
    void forget(const std::string& key) { times_.erase(key); }
    std::size_t keys() const { return times_.size(); }

private:
    // The key's events, the aged ones dropped; nullptr when none is left.
    std::deque<std::int64_t>* recent(const std::string& key, std::int64_t now);

    std::int64_t window_;
    std::map<std::string, std::deque<std::int64_t>> times_;
    std::size_t keptAfterSweep_ = 0;
};

} // namespace demo
