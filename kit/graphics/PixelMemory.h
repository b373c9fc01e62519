#pragma once
// Memory for pictures. A screen's picture takes megabytes; handed back to the heap, the small things
// made next (a scrolled-in cell's views) take pieces of it, and the next picture lands in fresh memory
// whose pages fault in at a cost above drawing a whole frame. So a few freed blocks of picture size
// are kept and handed out again for a picture of the same size.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace kit {

namespace pixelMemory {

// A block of at least `bytes`; its contents are whatever the last user left.
void* take(std::size_t bytes);
// Hands back a block that take() answered for the same `bytes`.
void give(void* block, std::size_t bytes);

} // namespace pixelMemory

template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(pixelMemory::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pixelMemory::give(p, n * sizeof(T)); }
    // Growing without a value leaves the bytes as they were: pictures about to be written whole
    // need not be cleared first. Image clears the ones that must start transparent.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

// A picture's bytes, four to a pixel.
using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

} // namespace kit
