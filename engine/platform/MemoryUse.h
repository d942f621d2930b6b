#pragma once

#include <cstdint>

namespace engine {

// How much memory the process holds now, for soak runs that check it stays flat.
struct MemoryUse {
    // Bytes of the heap in live allocations: the sanitizer allocator's own count in
    // sanitizer builds, else the C library's; 0 where neither is known.
    std::uint64_t heapBytes = 0;
    // Resident set size in bytes (pages in memory, shadow memory of a sanitizer build too);
    // 0 where unknown.
    std::uint64_t residentBytes = 0;

    static MemoryUse Now();
};

} // namespace engine
