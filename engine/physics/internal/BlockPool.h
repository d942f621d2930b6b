#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::physics_detail {

// A size-class allocator that keeps every block given back for the next request of its
// class, so a steady cycle of allocations and frees (a pooled missile's body built and torn
// down each shot) never reaches the C library's allocator. Sizes up to MaxPooledSize bytes
// are rounded up to a class (16-byte steps to 128, then four steps a power of two, so at most
// a quarter is wasted); alignments up to MaxPooledAlignment keep lists of their own. A class
// with no idle block takes a chunk of as many blocks as it has made so far (4 KiB at least,
// 256 KiB at most), cut from a 1 MiB slab taken from the C library, so a peak that rises
// slowly (more pairs touching than ever before) reaches the C library only when a slab is
// used up. Larger requests go straight to the C library and back. Memory stays at its peak
// until Release. Single-threaded: one pool serves one thread.
class BlockPool {
public:
    static constexpr std::size_t MaxPooledSize = std::size_t{1} << 20; // bytes
    static constexpr std::size_t MaxPooledAlignment = 256;             // bytes, a power of two
    static constexpr std::size_t MinAlignment = 16;                    // every block has at least this

    struct Stats {
        std::size_t live = 0;           // blocks handed out and not given back
        std::size_t idle = 0;           // pooled blocks waiting for reuse
        std::size_t reservedBytes = 0;  // held from the C library now, chunks and large blocks
        std::uint64_t systemAllocs = 0; // allocations asked of the C library since the pool was made
    };

    BlockPool() = default;
    // Gives its memory back when every block has been freed; otherwise keeps it, so blocks
    // still live never dangle.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // `size` bytes (0 is taken as 1) aligned to `alignment` (0 and values below MinAlignment
    // mean MinAlignment; others are rounded up to a power of two). Null only when the C
    // library has no memory left.
    void* Allocate(std::size_t size, std::size_t alignment = MinAlignment);
    // Gives back a block from Allocate of this pool; null is ignored. A pointer the pool did
    // not hand out, or one given back twice, stops the program with a message rather than
    // corrupt the heap.
    void Free(void* block);
    // Returns the pool's chunks to the C library when no pooled block is live (true), else
    // keeps everything (false). Large blocks come and go on their own either way.
    bool Release();

    const Stats& Statistics() const { return stats_; }

    // The class of a size (bytes, 1..MaxPooledSize), and the size the class serves.
    static std::size_t ClassOf(std::size_t size);
    static std::size_t ClassSize(std::size_t sizeClass);

private:
    static constexpr std::size_t SmallClasses = 8;                   // 16..128 in steps of 16
    static constexpr std::size_t ClassCount = SmallClasses + 4 * 13; // up to 2^20
    static constexpr std::size_t AlignmentCount = 5;                 // 16, 32, 64, 128, 256
    static constexpr std::size_t ListCount = ClassCount * AlignmentCount;

    bool Refill(std::size_t list, std::size_t sizeClass, std::size_t alignment);
    unsigned char* FromSystem(std::size_t bytes, std::size_t alignment);
    unsigned char* Cut(std::size_t bytes, std::size_t alignment);
    void* Large(std::size_t size, std::size_t alignment);

    // Idle blocks, each list singly linked through the blocks' first bytes; index
    // alignment step * ClassCount + class.
    std::array<void*, ListCount> idle_{};
    std::array<std::size_t, ListCount> made_{}; // blocks carved for each list so far
    void* chunks_ = nullptr;          // slabs and chunks of their own, linked through their first bytes
    unsigned char* slabAt_ = nullptr; // the free part of the current slab
    unsigned char* slabEnd_ = nullptr;
    std::size_t pooledLive_ = 0; // live blocks that sit in chunks
    Stats stats_;
};

} // namespace engine::physics_detail
