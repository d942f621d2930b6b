/*
 * Checks that the counter goes up by one for each kind of heap allocation and stays put for work
 * on the stack.
 */
#include "engine/platform/AllocationCounter.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Keeps the optimiser from pairing an allocation with its release and dropping both.
void Keep(void* pointer) {
    asm volatile("" : : "g"(pointer) : "memory");
}

TEST(AllocationCounter, CountsEveryKindOfAllocationOnThisThread) {
    // Where the counter is not available its totals cannot be tested.
    if (!AllocationCounter::Available())
        GTEST_SKIP() << "this build keeps the sanitizer's allocator";
    const std::uint64_t before = AllocationCounter::Total();
    auto value = std::make_unique<int>(3);
    std::vector<int> numbers(100);
    void* raw = std::malloc(16);
    void* zeroed = std::calloc(4, 4);
    void* aligned = nullptr;
    ASSERT_EQ(posix_memalign(&aligned, 64, 128), 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
    Keep(raw);
    Keep(zeroed);
    Keep(aligned);
    std::free(raw);
    std::free(zeroed);
    std::free(aligned);
    // One each for make_unique, the vector's buffer, malloc, calloc and posix_memalign. The three
    // frees above must not change the total.
    EXPECT_EQ(AllocationCounter::Total() - before, 5u);
    const std::uint64_t still = AllocationCounter::Total();
    int onStack[4] = {1, 2, 3, 4};
    // Also uses value and numbers: 4 + 3 + 0 = 7.
    EXPECT_EQ(onStack[3] + *value + numbers[0], 7);
    EXPECT_EQ(AllocationCounter::Total(), still);
}

} // namespace
} // namespace engine
