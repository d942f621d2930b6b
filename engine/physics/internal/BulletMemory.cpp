/*
 * Routes Bullet's allocations and the physics entries to one shared BlockPool, or, under the
 * address or thread sanitizer, serves the entries from the C library and leaves Bullet's hooks
 * alone. In the pooled build the first Use installs the hooks, and a count of living Uses decides
 * when the pool is asked to give its memory back.
 */
#include "engine/physics/internal/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define IRONSHIFT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define IRONSHIFT_SANITIZED 1
#endif
#endif

namespace engine::physics_detail {

#ifndef IRONSHIFT_SANITIZED

namespace {

// Made in place and never destroyed: Bullet memory freed by a static destructor at exit must
// still find its pool.
alignas(BlockPool) unsigned char poolStorage[sizeof(BlockPool)];
BlockPool* pool = nullptr;
bool installed = false;
int worlds = 0; // alive now

BlockPool& Pool() {
    // Built on first call, so it is ready even when a static constructor elsewhere allocates
    // before any world exists.
    if (!pool)
        pool = new (poolStorage) BlockPool();
    return *pool;
}

void* AlignedAlloc(std::size_t size, int alignment) {
    return Pool().Allocate(size,
                           alignment > 0 ? static_cast<std::size_t>(alignment) : BlockPool::MinAlignment);
}

void* PlainAlloc(std::size_t size) {
    return Pool().Allocate(size);
}

void FreeBlock(void* block) {
    Pool().Free(block);
}

} // namespace

BulletMemory::Use::Use() {
    // The flag outlives the worlds: the hooks are set once and stay set when the count falls to 0
    // and rises again.
    if (!installed) {
        installed = true;
        btAlignedAllocSetCustomAligned(&AlignedAlloc, &FreeBlock);
        btAlignedAllocSetCustom(&PlainAlloc, &FreeBlock);
    }
    ++worlds;
}

BulletMemory::Use::~Use() {
    // Release does nothing while a pooled block is still live; the memory then stays until a later
    // last world goes.
    if (--worlds == 0)
        Pool().Release();
}

void* BulletMemory::Allocate(std::size_t size, std::size_t alignment) {
    if (void* block = Pool().Allocate(size, alignment))
        return block;
    throw std::bad_alloc();
}

void BulletMemory::Free(void* block) {
    Pool().Free(block);
}

bool BulletMemory::Pooled() {
    return true;
}

BlockPool::Stats BulletMemory::Statistics() {
    return Pool().Statistics();
}

#else

BulletMemory::Use::Use() = default;
BulletMemory::Use::~Use() = default;

void* BulletMemory::Allocate(std::size_t size, std::size_t alignment) {
    alignment = std::max(alignment, BlockPool::MinAlignment);
    // aligned_alloc expects a multiple of the alignment, so 20 bytes at 16 become 32, and 0 bytes
    // become 16.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (void* block = std::aligned_alloc(alignment, rounded))
        return block;
    throw std::bad_alloc();
}

void BulletMemory::Free(void* block) {
    std::free(block);
}

bool BulletMemory::Pooled() {
    return false;
}

BlockPool::Stats BulletMemory::Statistics() {
    return {};
}

#endif

} // namespace engine::physics_detail
