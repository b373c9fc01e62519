/*
 * Keeps entries in a list from most to least recently used, with a map from each key to its list
 * node; totalCost_ stays the sum of the listed costs.
 */
#include "kit/imagecache/MemoryCache.h"

namespace kit {

MemoryCache::MemoryCache(std::int64_t costLimit) : costLimit_(costLimit)
{
}

std::int64_t MemoryCache::costOf(const Image& image)
{
    // Four bytes a pixel: a 1000 by 1000 picture costs 4,000,000.
    return std::int64_t(image.pixelWidth()) * image.pixelHeight() * 4;
}

ImagePtr MemoryCache::find(const std::string& key)
{
    auto it = index_.find(key);
    if (it == index_.end())
        return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->image;
}

void MemoryCache::insert(const std::string& key, ImagePtr image)
{
    // Dropping any old entry first keeps its cost from counting twice.
    remove(key);
    if (!image)
        return;
    std::int64_t cost = costOf(*image);
    if (cost > costLimit_)
        return;
    // Leaves room for the new cost, so the total stays within the limit after the push.
    evictTo(costLimit_ - cost);
    order_.push_front(Entry{key, std::move(image), cost});
    index_[key] = order_.begin();
    totalCost_ += cost;
}

void MemoryCache::remove(const std::string& key)
{
    auto it = index_.find(key);
    if (it == index_.end())
        return;
    totalCost_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
}

void MemoryCache::clear()
{
    order_.clear();
    index_.clear();
    totalCost_ = 0;
}

void MemoryCache::evictTo(std::int64_t limit)
{
    while (totalCost_ > limit && !order_.empty()) {
        totalCost_ -= order_.back().cost;
        index_.erase(order_.back().key);
        order_.pop_back();
    }
}

} // namespace kit
