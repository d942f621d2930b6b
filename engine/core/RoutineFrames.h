#pragma once

#include <cstddef>

namespace engine {

// Where timed sequences keep their coroutine frames: frames given back wait on a free list
// per 16-byte size class and serve the next sequence of that size, so a sequence started on
// every hit (a delayed damage, a flash) allocates only the first few times. Frames above
// MaxPooledSize bytes, and every frame in sanitizer builds (so use after free is still
// seen), come from operator new. The free lists are process-wide, as operator new is, and
// used from the main thread only; their memory stays at its peak.
class RoutineFrames {
public:
    static constexpr std::size_t MaxPooledSize = 4096; // bytes

    // A frame of `size` bytes, aligned for any type.
    static void* Allocate(std::size_t size);
    // Gives back a frame of Allocate with the same `size`.
    static void Free(void* frame, std::size_t size) noexcept;
    // Frames waiting for reuse (for tests).
    static std::size_t IdleCount();
};

} // namespace engine
