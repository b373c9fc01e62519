/*
 * Keeps measured sizes in a list ordered by use, indexed by a hash map whose keys point into the
 * list's nodes, which splicing never moves. find and insert move the entry they touch to the
 * front; one mutex guards list, map and byte count.
 */
#include "kit/graphics/TextSizeCache.h"

#include <functional>

namespace kit {
namespace {

// What one entry costs besides its characters: the list node, the index slot, the runs.
std::size_t entryBytes(const AttributedString& text)
{
    // A 40-byte text with no runs costs 200, so the shared budget holds about 1310 such entries.
    return text.string().size() + text.runs().size() * sizeof(AttributedString::Run) + 160;
}

} // namespace

TextSizeCache::TextSizeCache(std::size_t byteBudget) : budget_(byteBudget)
{
}

TextSizeCache& TextSizeCache::shared()
{
    // Some hundreds of answers' texts at a width or two.
    static TextSizeCache cache(256 * 1024);
    return cache;
}

std::size_t TextSizeCache::KeyHash::operator()(const Key* key) const
{
    std::size_t h = std::hash<std::string>()(key->text.string());
    // Runs, alignment and line-break mode are left to KeyEqual.
    for (double part : {key->width, key->font.pointSize, double(key->numberOfLines)})
        h = h * 31 + std::hash<double>()(part);
    return h;
}

TextSizeCache::Key TextSizeCache::keyOf(const AttributedString& text, const TextStyle& style, double width)
{
    return {text, style.font, style.alignment, style.numberOfLines, style.lineBreakMode, width};
}

std::optional<Size> TextSizeCache::find(const AttributedString& text, const TextStyle& style, double width)
{
    const Key key = keyOf(text, style, width);
    std::lock_guard lock(mutex_);
    const auto found = index_.find(&key);
    if (found == index_.end())
        return std::nullopt;
    recent_.splice(recent_.begin(), recent_, found->second);
    return found->second->size;
}

void TextSizeCache::insert(const AttributedString& text, const TextStyle& style, double width, Size size)
{
    const std::size_t cost = entryBytes(text);
    // An entry over the whole budget is not kept: the loop below would run out of entries to drop.
    if (cost > budget_)
        return;
    Key key = keyOf(text, style, width);
    std::lock_guard lock(mutex_);
    const auto found = index_.find(&key);
    if (found != index_.end()) {
        // Same key means same text, so its cost is unchanged.
        found->second->size = size;
        recent_.splice(recent_.begin(), recent_, found->second);
        return;
    }
    while (bytes_ + cost > budget_) {
        // Unindexed before pop_back, since the index's key pointer is into the node being
        // destroyed.
        index_.erase(&recent_.back().key);
        bytes_ -= recent_.back().bytes;
        recent_.pop_back();
    }
    recent_.push_front({std::move(key), size, cost});
    index_.emplace(&recent_.front().key, recent_.begin());
    bytes_ += cost;
}

void TextSizeCache::clear()
{
    std::lock_guard lock(mutex_);
    index_.clear();
    recent_.clear();
    bytes_ = 0;
}

std::size_t TextSizeCache::bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

} // namespace kit
