/*
 * Rounds the range inward to whole 2 MiB pages and asks the kernel, through madvise, to back only
 * those with huge pages.
 */
#include "kit/foundation/LargePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace kit {

void adviseLargePages(void* start, std::size_t bytes)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    // Start rounded up and end rounded down to a page boundary: from = 3 MiB with bytes = 5 MiB
    // gives first = 4 MiB and end = 8 MiB.
    const std::uintptr_t first = (from + largePageBytes - 1) / largePageBytes * largePageBytes;
    const std::uintptr_t end = (from + bytes) / largePageBytes * largePageBytes;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace kit
