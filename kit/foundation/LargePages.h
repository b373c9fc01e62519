#pragma once
// Memory about to be filled megabytes at a time (a long download, a file read whole, a photo's
// coefficients) faults in a page at a time, and on a small page each fault costs about what
// copying the page does. Advised, the kernel backs it with 2 MiB pages where it can.
#include <cstddef>

namespace kit {

inline constexpr std::size_t largePageBytes = std::size_t(2) << 20;

// Advises the whole large pages inside [start, start + bytes); memory not yet touched is backed
// by them as it is first written. Nothing happens for less than a large page.
void adviseLargePages(void* start, std::size_t bytes);

} // namespace kit
