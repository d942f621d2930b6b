#include "engine/physics/internal/BlockPool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine::physics_detail {

namespace {

constexpr std::uint32_t Magic = 0x6b6f6c42;     // marks a block of this allocator
constexpr std::uint32_t LargeList = 0xffffffff; // a block of its own from the C library
constexpr std::size_t MinChunk = 4096;          // bytes
constexpr std::size_t MaxChunk = 256 * 1024;    // bytes
constexpr std::size_t SlabSize = 1024 * 1024;   // bytes

// Sits right before each block; MinAlignment bytes, so the block keeps the chunk's alignment.
struct Header {
    std::uint32_t magic;
    std::uint32_t list; // index into the idle lists, or Large
    std::uint32_t idle; // 1 while on an idle list, so a second free is caught
    std::uint32_t unused;
};
static_assert(sizeof(Header) == BlockPool::MinAlignment);
static_assert(alignof(std::max_align_t) >= BlockPool::MinAlignment, "malloc's blocks must be aligned enough");

Header& HeaderOf(void* block) {
    return *reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - sizeof(Header));
}

// Where a large block's own allocation starts and how long it is, kept in front of its header.
struct LargePrefix {
    void* raw;
    std::size_t bytes;
};

void* SystemAllocate(std::size_t bytes, std::size_t alignment) {
    const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    return alignment == BlockPool::MinAlignment ? std::malloc(rounded)
                                                : std::aligned_alloc(alignment, rounded);
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "BlockPool: %s\n", what);
    std::abort();
}

} // namespace

BlockPool::~BlockPool() {
    Release();
}

std::size_t BlockPool::ClassOf(std::size_t size) {
    if (size <= 128)
        return (size + 15) / 16 - 1;
    const auto power = static_cast<std::size_t>(std::bit_width(size - 1) - 1); // 2^power < size
    const std::size_t step = (size - 1 - (std::size_t{1} << power)) >> (power - 2);
    return SmallClasses + (power - 7) * 4 + step;
}

std::size_t BlockPool::ClassSize(std::size_t sizeClass) {
    if (sizeClass < SmallClasses)
        return 16 * (sizeClass + 1);
    const std::size_t power = (sizeClass - SmallClasses) / 4 + 7;
    const std::size_t step = (sizeClass - SmallClasses) % 4 + 1;
    return (std::size_t{1} << power) + step * (std::size_t{1} << (power - 2));
}

// A chunk: a front of at least 32 bytes (a system chunk's link to the next, then block 0's
// header at its end), then the blocks, each `stride` bytes apart with its header in the 16
// bytes before it. Chunks up to a quarter of a slab are cut from the current slab; larger
// ones are system allocations of their own.
bool BlockPool::Refill(std::size_t list, std::size_t sizeClass, std::size_t alignment) {
    const std::size_t size = ClassSize(sizeClass);
    const std::size_t stride = (size + sizeof(Header) + alignment - 1) / alignment * alignment;
    const std::size_t front = (2 * sizeof(Header) + alignment - 1) / alignment * alignment;
    const std::size_t wanted = std::max({made_[list], MinChunk / stride, std::size_t{1}});
    const std::size_t count = std::clamp(wanted, std::size_t{1}, std::max<std::size_t>(MaxChunk / stride, 1));
    const std::size_t bytes = front + count * stride;
    unsigned char* chunk = bytes <= SlabSize / 4 ? Cut(bytes, alignment) : FromSystem(bytes, alignment);
    if (!chunk)
        return false;
    // Linked so that the lowest address is taken first.
    for (std::size_t i = count; i-- > 0;) {
        void* block = chunk + front + i * stride;
        HeaderOf(block) = {Magic, static_cast<std::uint32_t>(list), 1, 0};
        *static_cast<void**>(block) = idle_[list];
        idle_[list] = block;
    }
    made_[list] += count;
    stats_.idle += count;
    return true;
}

unsigned char* BlockPool::FromSystem(std::size_t bytes, std::size_t alignment) {
    auto* raw = static_cast<unsigned char*>(SystemAllocate(bytes, alignment));
    if (!raw)
        return nullptr;
    ++stats_.systemAllocs;
    stats_.reservedBytes += bytes;
    *reinterpret_cast<void**>(raw) = chunks_;
    *reinterpret_cast<std::size_t*>(raw + sizeof(void*)) = bytes;
    chunks_ = raw;
    return raw;
}

unsigned char* BlockPool::Cut(std::size_t bytes, std::size_t alignment) {
    auto aligned = [alignment](unsigned char* p) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        return p + ((alignment - at % alignment) % alignment);
    };
    if (!slabAt_ || aligned(slabAt_) + bytes > slabEnd_) {
        // What is left of the old slab stays unused until the pool is released.
        unsigned char* slab = FromSystem(SlabSize, MaxPooledAlignment);
        if (!slab)
            return nullptr;
        slabAt_ = slab + sizeof(Header); // after the slab's own link
        slabEnd_ = slab + SlabSize;
    }
    unsigned char* chunk = aligned(slabAt_);
    slabAt_ = chunk + bytes;
    return chunk;
}

void* BlockPool::Large(std::size_t size, std::size_t alignment) {
    // The prefix and the header share the alignment steps before the block.
    const std::size_t front = (sizeof(LargePrefix) + sizeof(Header) + alignment - 1) / alignment * alignment;
    if (size > SIZE_MAX - front - alignment)
        return nullptr;
    const std::size_t bytes = front + size;
    auto* raw = static_cast<unsigned char*>(SystemAllocate(bytes, alignment));
    if (!raw)
        return nullptr;
    ++stats_.systemAllocs;
    stats_.reservedBytes += bytes;
    void* block = raw + front;
    HeaderOf(block) = {Magic, LargeList, 0, 0};
    *reinterpret_cast<LargePrefix*>(static_cast<unsigned char*>(block) - sizeof(Header) -
                                    sizeof(LargePrefix)) = {raw, bytes};
    return block;
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
    if (size == 0)
        size = 1;
    alignment = alignment <= MinAlignment ? MinAlignment : std::bit_ceil(alignment);
    if (size > MaxPooledSize || alignment > MaxPooledAlignment) {
        void* block = Large(size, alignment);
        if (block)
            ++stats_.live;
        return block;
    }
    const std::size_t sizeClass = ClassOf(size);
    const auto step = static_cast<std::size_t>(std::countr_zero(alignment / MinAlignment));
    const std::size_t list = step * ClassCount + sizeClass;
    if (!idle_[list] && !Refill(list, sizeClass, alignment))
        return nullptr;
    void* block = idle_[list];
    idle_[list] = *static_cast<void**>(block);
    HeaderOf(block).idle = 0;
    --stats_.idle;
    ++stats_.live;
    ++pooledLive_;
    return block;
}

void BlockPool::Free(void* block) {
    if (!block)
        return;
    Header& header = HeaderOf(block);
    if (header.magic != Magic || (header.list != LargeList && header.list >= ListCount))
        Fail("a block this pool did not hand out was freed through it");
    if (header.idle != 0)
        Fail("a block was freed twice");
    --stats_.live;
    if (header.list == LargeList) {
        header.magic = 0;
        const LargePrefix prefix = *reinterpret_cast<LargePrefix*>(static_cast<unsigned char*>(block) -
                                                                   sizeof(Header) - sizeof(LargePrefix));
        stats_.reservedBytes -= prefix.bytes;
        std::free(prefix.raw);
        return;
    }
    header.idle = 1;
    *static_cast<void**>(block) = idle_[header.list];
    idle_[header.list] = block;
    ++stats_.idle;
    --pooledLive_;
}

bool BlockPool::Release() {
    if (pooledLive_ != 0)
        return false;
    while (void* chunk = chunks_) {
        chunks_ = *static_cast<void**>(chunk);
        stats_.reservedBytes -=
            *reinterpret_cast<std::size_t*>(static_cast<unsigned char*>(chunk) + sizeof(void*));
        std::free(chunk);
    }
    idle_.fill(nullptr);
    made_.fill(0);
    slabAt_ = nullptr;
    slabEnd_ = nullptr;
    stats_.idle = 0;
    return true;
}

} // namespace engine::physics_detail
