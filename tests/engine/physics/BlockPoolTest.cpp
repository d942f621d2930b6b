/*
 * Checks BlockPool's size classes, then drives Allocate and Free through mixed requests, comparing
 * addresses, alignments, byte patterns and the counters in Statistics(). The counters carry much
 * of the proof: live must return to zero, and systemAllocs must hold still once a pool has met its
 * peak, apart from large blocks, which go back to the system when freed. Release gives memory up
 * only when no block is live. The last test expects a wrong Free to end the process with a
 * message.
 */
#include "engine/physics/internal/BlockPool.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace engine::physics_detail {
namespace {

// One Allocate call. The table includes size 0, alignment 0 and alignment 3, which is no power of
// two, so the pool must cope with each of these.
struct Request {
    std::size_t size;
    std::size_t alignment;
};

// Sizes across the small steps, the quarter steps and the large blocks, with the alignments
// Bullet asks for (16) and some it might.
const std::vector<Request> kMixed = {
    {0, 16},       {1, 0},     {8, 4},      {16, 16},     {17, 16},        {100, 32},
    {128, 16},     {129, 16},  {200, 64},   {256, 128},   {257, 256},      {1000, 16},
    {4096, 16},    {5000, 32}, {65536, 16}, {100000, 64}, {(1 << 20), 16}, {(1 << 20) + 1, 16},
    {3000000, 32}, {64, 512},  {48, 3},
};

bool Aligned(const void* p, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// The alignment a block must really have: MinAlignment doubled until it covers the request. A
// request of 0 gets MinAlignment, and 3 is raised to a power-of-two multiple of it instead of
// being used as it stands.
std::size_t Effective(std::size_t alignment) {
    std::size_t a = BlockPool::MinAlignment;
    while (a < alignment)
        a *= 2;
    return a;
}

// ClassOf must pick the smallest class that fits. For 129 bytes the bound is 129 + 32 = 161, and
// as class sizes are multiples of 16, the class may hold 160 at most.
TEST(BlockPool, ClassesCoverEverySizeWithAtMostAQuarterSpare) {
    for (std::size_t size = 1; size <= BlockPool::MaxPooledSize; ++size) {
        const std::size_t c = BlockPool::ClassOf(size);
        ASSERT_GE(BlockPool::ClassSize(c), size) << size;
        // Class 0 has no smaller neighbour, and c - 1 would wrap around as an unsigned number.
        if (c > 0) {
            ASSERT_LT(BlockPool::ClassSize(c - 1), size) << size;
        }
        // Small sizes are exempt: 1 byte already takes a class of at least 16, far more than a
        // quarter over.
        if (size > 128) {
            ASSERT_LE(BlockPool::ClassSize(c), size + size / 4) << size;
        }
        ASSERT_EQ(0u, BlockPool::ClassSize(c) % 16) << size;
    }
    EXPECT_EQ(BlockPool::MaxPooledSize, BlockPool::ClassSize(BlockPool::ClassOf(BlockPool::MaxPooledSize)));
}

TEST(BlockPool, BlocksOfMixedSizesAndAlignmentsAreAlignedAndApart) {
    BlockPool pool;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < kMixed.size(); ++i) {
        auto* p = static_cast<unsigned char*>(pool.Allocate(kMixed[i].size, kMixed[i].alignment));
        ASSERT_NE(nullptr, p) << i;
        EXPECT_TRUE(Aligned(p, Effective(kMixed[i].alignment))) << "request " << i;
        // The 21 requests get the patterns 1 to 21, distinct and all within an unsigned char. A
        // request of size 0 writes nothing.
        std::memset(p, static_cast<int>(i + 1), kMixed[i].size);
        blocks.push_back(p);
    }
    // The request of 0 bytes counts as a live block too, and has to be freed like the others.
    EXPECT_EQ(kMixed.size(), pool.Statistics().live);
    // Each block still holds its own pattern: none overlaps another or a header.
    for (std::size_t i = 0; i < kMixed.size(); ++i)
        for (std::size_t b = 0; b < kMixed[i].size; ++b)
            ASSERT_EQ(static_cast<unsigned char>(i + 1), blocks[i][b]) << "request " << i << " byte " << b;
    for (unsigned char* p : blocks)
        pool.Free(p);
    EXPECT_EQ(0u, pool.Statistics().live);
    pool.Free(nullptr);
}

TEST(BlockPool, AFreedBlockServesTheNextRequestOfItsClass) {
    BlockPool pool;
    void* first = pool.Allocate(40);
    pool.Free(first);
    void* again = pool.Allocate(48);
    EXPECT_EQ(first, again) << "40 and 48 bytes share a class";
    // The first block is still held through `again`, so this request has to get a different one.
    void* wider = pool.Allocate(48, 64);
    EXPECT_NE(first, wider);
    EXPECT_TRUE(Aligned(wider, 64));
    pool.Free(wider);
    // 33 bytes fall in the class of 40 and 48, and with the same alignment of 64 the block just
    // freed fits.
    void* widerAgain = pool.Allocate(33, 64);
    EXPECT_EQ(wider, widerAgain);
    // Given back, so the pool's slabs go with it.
    pool.Free(again);
    pool.Free(widerAgain);
}

TEST(BlockPool, ARepeatedCycleTakesNothingMoreFromTheSystem) {
    BlockPool pool;
    auto cycle = [&pool] {
        std::vector<void*> held;
        for (int round = 0; round < 3; ++round)
            for (const Request& r : kMixed)
                held.push_back(pool.Allocate(r.size + static_cast<std::size_t>(round), r.alignment));
        // Freed in another order than taken.
        for (std::size_t i = 0; i < held.size(); i += 2)
            pool.Free(held[i]);
        for (std::size_t i = 1; i < held.size(); i += 2)
            pool.Free(held[i]);
    };
    // The first cycle brings the pool to its peak of 63 blocks; the later cycles are measured
    // against the counters taken after it.
    cycle();
    const BlockPool::Stats after = pool.Statistics();
    // Counted with the sizes the cycle uses, r.size + round, because the added 0 to 2 bytes can
    // lift a request over the limit.
    std::uint64_t largeEachCycle = 0; // requests above the pooled range or its alignments
    for (std::size_t round = 0; round < 3; ++round)
        for (const Request& r : kMixed)
            if (r.size + round > BlockPool::MaxPooledSize || r.alignment > BlockPool::MaxPooledAlignment)
                ++largeEachCycle;
    // Without a large request in the mix, the sum below would not show that such blocks are taken
    // from the system anew each time.
    ASSERT_GT(largeEachCycle, 0u);
    for (int i = 0; i < 100; ++i)
        cycle();
    EXPECT_EQ(after.systemAllocs + 100 * largeEachCycle, pool.Statistics().systemAllocs)
        << "only blocks too large to pool go back to the system";
    EXPECT_EQ(after.reservedBytes, pool.Statistics().reservedBytes);
    EXPECT_EQ(after.idle, pool.Statistics().idle);
}

TEST(BlockPool, ARisingPeakTakesChunksOfGrowingSizeFromFewSlabs) {
    BlockPool pool;
    std::vector<void*> held;
    // 10 000 blocks at 112 bytes make 1 120 000 bytes, more than one slab of 1 048 576 and less
    // than two.
    for (int i = 0; i < 10000; ++i)
        held.push_back(pool.Allocate(96));
    // Blocks 112 bytes apart: a first chunk of 4 KiB (36 blocks), then each as large as all
    // before it up to 256 KiB (2 340 blocks), cut from 1 MiB slabs: 1.1 MB in two slabs.
    EXPECT_EQ(2u, pool.Statistics().systemAllocs);
    // Other classes, and alignments, start from what is left of the slab.
    held.push_back(pool.Allocate(2000));
    held.push_back(pool.Allocate(300, 128));
    EXPECT_TRUE(Aligned(held.back(), 128));
    EXPECT_EQ(2u, pool.Statistics().systemAllocs);
    for (void* p : held)
        pool.Free(p);
}

TEST(BlockPool, ReleaseWaitsForTheLastLiveBlock) {
    BlockPool pool;
    void* kept = pool.Allocate(64);
    // Leaves a freed block of another class behind, so Release is asked while the pool holds both
    // an idle and a live block.
    pool.Free(pool.Allocate(5000));
    std::memset(kept, 7, 64);
    EXPECT_FALSE(pool.Release());
    EXPECT_EQ(7, static_cast<unsigned char*>(kept)[63]) << "a live block stays valid";
    pool.Free(kept);
    EXPECT_TRUE(pool.Release());
    EXPECT_EQ(0u, pool.Statistics().reservedBytes);
    EXPECT_EQ(0u, pool.Statistics().idle);
    void* again = pool.Allocate(64);
    EXPECT_NE(nullptr, again) << "the pool works on after a release";
    pool.Free(again);
}

TEST(BlockPool, LargeBlocksGoBackAtOnce) {
    BlockPool pool;
    void* big = pool.Allocate(BlockPool::MaxPooledSize + 1);
    // 64 bytes are few enough to pool; the alignment of 4096 alone makes this a large block.
    void* wide = pool.Allocate(64, 4096);
    EXPECT_TRUE(Aligned(wide, 4096));
    EXPECT_GT(pool.Statistics().reservedBytes, BlockPool::MaxPooledSize);
    pool.Free(big);
    pool.Free(wide);
    EXPECT_EQ(0u, pool.Statistics().reservedBytes);
    EXPECT_EQ(0u, pool.Statistics().live);
}

TEST(BlockPoolDeathTest, AFaultyFreeStopsTheProgram) {
    // The "threadsafe" style runs the test binary afresh for the dying child, instead of carrying
    // on in a plain fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            BlockPool pool;
            void* p = pool.Allocate(32);
            pool.Free(p);
            pool.Free(p);
        },
        "freed twice");
    // The pointer lies 32 bytes into the vector, so a look at the bytes just ahead of it still
    // reads the vector's own zeros.
    EXPECT_DEATH(
        {
            BlockPool pool;
            std::vector<unsigned char> foreign(64, 0);
            pool.Free(foreign.data() + 32);
        },
        "did not hand out");
}

} // namespace
} // namespace engine::physics_detail
