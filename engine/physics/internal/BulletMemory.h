#pragma once

#include "engine/physics/internal/BlockPool.h"

#include <cstddef>

namespace engine::physics_detail {

// Bullet's heap: every allocation Bullet makes (bodies, shapes, broadphase proxies and tree
// nodes, pair algorithms, arrays) and the physics world's own entries go through one
// process-wide BlockPool, so showing and hiding a pooled object's body reuses the blocks its
// last use gave back instead of reaching malloc in a steady frame. Bullet's allocation hook
// is process-wide, hence the one pool. It is installed when the first physics world is made
// and never removed: a block freed through it must be one it handed out. The pool's idle
// blocks go back to the C library when the last world goes. Sanitizer builds leave Bullet on
// the plain allocator, so the sanitizer still sees every use after free.
class BulletMemory {
public:
    // Held by each physics world, declared before its Bullet objects so that it is made
    // first and goes last.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    // `size` bytes aligned to `alignment` (a power of two, 16 at least): from the pool, or
    // the C library in sanitizer builds. Throws std::bad_alloc when memory has run out.
    static void* Allocate(std::size_t size, std::size_t alignment = BlockPool::MinAlignment);
    // Gives back a block of Allocate; null is ignored.
    static void Free(void* block);

    // Whether Bullet and the entries use the pool in this build.
    static bool Pooled();
    // The pool's figures; all zero where nothing is pooled.
    static BlockPool::Stats Statistics();
};

// Gives a physics world's entry type its storage from BulletMemory.
#define IRONSHIFT_BULLET_MEMORY                                                                              \
    static void* operator new(std::size_t size) {                                                            \
        return BulletMemory::Allocate(size);                                                                 \
    }                                                                                                        \
    static void operator delete(void* block) noexcept {                                                      \
        BulletMemory::Free(block);                                                                           \
    }

} // namespace engine::physics_detail
