/*
 * Rounds each request up to a size class and keeps returned frames in singly linked lists, whose
 * links sit inside the idle frames themselves. Allocate pops from the list that Free pushes to,
 * most recently returned first.
 */
#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#endif
#endif

namespace engine {

#ifndef IRONSHIFT_PLAIN_FRAMES
namespace {

constexpr std::size_t Step = 16; // bytes a class
constexpr std::size_t ClassCount = RoutineFrames::MaxPooledSize / Step;

struct FreeFrame {
    FreeFrame* next;
};

std::array<FreeFrame*, ClassCount> idle{}; // class i holds frames of (i + 1) * Step bytes
std::size_t idleCount = 0;

std::size_t ClassOf(std::size_t size) {
    // Rounds up, then counts from 0: 16 bytes give class 0, 17 give 1, 4096 give 255. Size 0 would
    // wrap around, so callers exclude it.
    return (size + Step - 1) / Step - 1;
}

} // namespace
#endif

void* RoutineFrames::Allocate(std::size_t size) {
#ifndef IRONSHIFT_PLAIN_FRAMES
    if (size != 0 && size <= MaxPooledSize) {
        const std::size_t c = ClassOf(size);
        if (FreeFrame* frame = idle[c]) {
            idle[c] = frame->next;
            --idleCount;
            return frame;
        }
        // Takes the whole class size, as the frame may later serve a larger request: 20 bytes get
        // 32.
        return ::operator new((c + 1) * Step);
    }
#endif
    return ::operator new(size);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    if (!frame)
        return;
#ifndef IRONSHIFT_PLAIN_FRAMES
    if (size != 0 && size <= MaxPooledSize) {
        const std::size_t c = ClassOf(size);
        idle[c] = new (frame) FreeFrame{idle[c]};
        ++idleCount;
        return;
    }
#else
    (void)size;
#endif
    ::operator delete(frame);
}

std::size_t RoutineFrames::IdleCount() {
#ifndef IRONSHIFT_PLAIN_FRAMES
    return idleCount;
#else
    return 0;
#endif
}

} // namespace engine
