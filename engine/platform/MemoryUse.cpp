/*
 * Takes one snapshot of the process's memory: the heap source is chosen at compile time, the
 * resident size is read from Linux's /proc, and a figure that cannot be read keeps its zero.
 */
#include "engine/platform/MemoryUse.h"

#include <cstddef>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define IRONSHIFT_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONSHIFT_ASAN_HEAP 1
#endif
#endif

#ifdef IRONSHIFT_ASAN_HEAP
// The sanitizer runtime's public count of live heap bytes (sanitizer/allocator_interface.h,
// which not every compiler installs).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace engine {

MemoryUse MemoryUse::Now() {
    MemoryUse use;
#ifdef IRONSHIFT_ASAN_HEAP
    use.heapBytes = __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 info = ::mallinfo2();
    // The first term leaves out large blocks that the allocator maps on their own; the second adds
    // them.
    use.heapBytes = info.uordblks + info.hblkhd;
#endif
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        unsigned long long pages = 0, resident = 0;
        // The first two fields are total and resident size in pages; with 4096-byte pages, 500
        // resident pages give 2048000 bytes.
        if (std::fscanf(statm, "%llu %llu", &pages, &resident) == 2)
            use.residentBytes = resident * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
        std::fclose(statm);
    }
    return use;
}

} // namespace engine
