#include "kit/graphics/PixelMemory.h"

#include "kit/foundation/LargePages.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace kit::pixelMemory {
namespace {

// Blocks from a small screen's picture up to a large phone's at three times; smaller ones are cheap
// to make, larger ones (a camera photo's pixels) too costly to hold on to.
constexpr std::size_t kSmallestKept = 1 << 20;
constexpr std::size_t kLargestKept = 16 << 20;
// Enough for a screen's surface and the picture read from it, twice over at a small screen's size.
constexpr std::size_t kKeptBytes = 16 << 20;

struct Block {
    void* memory;
    std::size_t bytes;
};

struct Kept {
    // Pictures are made on background queues too.
    std::mutex lock;
    // Oldest first.
    std::vector<Block> blocks;
    std::size_t bytes = 0;
};

// Never destroyed: pictures held by other statics are handed back as the process ends.
Kept& kept()
{
    static Kept* made = new Kept;
    return *made;
}

bool keeps(std::size_t bytes)
{
    return bytes >= kSmallestKept && bytes <= kLargestKept;
}

} // namespace

void* take(std::size_t bytes)
{
    if (keeps(bytes)) {
        Kept& pool = kept();
        std::lock_guard lock(pool.lock);
        // The newest first: its pages are the likeliest still in the caches.
        const auto found = std::find_if(
            pool.blocks.rbegin(), pool.blocks.rend(), [bytes](const Block& block) { return block.bytes == bytes; });
        if (found != pool.blocks.rend()) {
            void* memory = found->memory;
            pool.bytes -= bytes;
            pool.blocks.erase(std::next(found).base());
            return memory;
        }
    }
    void* block = ::operator new(bytes);
    adviseLargePages(block, bytes); // about to be written whole
    return block;
}

void give(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (!keeps(bytes)) {
        ::operator delete(block);
        return;
    }
    std::vector<void*> dropped;
    {
        Kept& pool = kept();
        std::lock_guard lock(pool.lock);
        pool.blocks.push_back({block, bytes});
        pool.bytes += bytes;
        while (pool.bytes > kKeptBytes) {
            dropped.push_back(pool.blocks.front().memory);
            pool.bytes -= pool.blocks.front().bytes;
            pool.blocks.erase(pool.blocks.begin());
        }
    }
    for (void* memory : dropped)
        ::operator delete(memory);
}

} // namespace kit::pixelMemory
