#pragma once

#include <cstdint>

namespace engine {

// Counts the heap allocations of the calling thread (malloc, calloc, realloc and the aligned
// forms, so every operator new and every library's allocation too). Linking a program that
// calls Total puts the counting allocator in place: a thin layer over the C library's own,
// one thread-local increment an allocation. Sanitizer builds keep their own allocator and
// count nothing.
class AllocationCounter {
public:
    // Allocations made on this thread since it started; 0 where nothing is counted.
    static std::uint64_t Total();
    // Whether allocations are counted in this build.
    static bool Available();
};

} // namespace engine
