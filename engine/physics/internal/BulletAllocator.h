#pragma once

#include "engine/physics/internal/BulletMemory.h"

#include <cstddef>

namespace engine::physics_detail {

// A standard allocator over BulletMemory, for the lists a physics entry keeps: they are made
// and dropped with the entry each time its object is shown and hidden.
template <class T> struct BulletAllocator {
    using value_type = T;

    BulletAllocator() = default;
    template <class U> BulletAllocator(const BulletAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(BulletMemory::Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T* block, std::size_t) noexcept { BulletMemory::Free(block); }

    friend bool operator==(const BulletAllocator&, const BulletAllocator&) { return true; }
};

} // namespace engine::physics_detail
