#pragma once
// Decoded pictures by key, bounded by their total cost (pixel bytes): the least recently used go
// first when a new one would pass the limit. Main loop only.
#include "kit/graphics/Image.h"

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace kit {

class MemoryCache {
public:
    explicit MemoryCache(std::int64_t costLimit);

    // Counts as a use.
    ImagePtr find(const std::string& key);
    // A picture dearer than the whole limit is not kept.
    void insert(const std::string& key, ImagePtr image);
    void remove(const std::string& key);
    void clear();

    std::int64_t totalCost() const { return totalCost_; }
    static std::int64_t costOf(const Image& image);

private:
    struct Entry {
        std::string key;
        ImagePtr image;
        std::int64_t cost;
    };
    void evictTo(std::int64_t limit);

    std::int64_t costLimit_;
    std::int64_t totalCost_ = 0;
    std::list<Entry> order_; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

} // namespace kit
