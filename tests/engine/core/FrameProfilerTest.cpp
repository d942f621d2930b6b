/*
 * Tests how FrameProfiler divides a frame's time among sections and attaches counters to frame
 * records. Sections may be entered inside each other, and their ticks must still add up exactly to
 * the frame's total. The first tests call the profiler by hand; a later one attaches it to a
 * World, which then opens and closes the frames itself.
 */
#include "engine/core/FrameProfiler.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <numeric>

namespace engine {
namespace {

std::uint64_t SumOfSections(const FrameRecord& r) {
    // The 64-bit start value sets the type of the sum; a plain 0 would add up the ticks in an int.
    return std::accumulate(r.ticks.begin(), r.ticks.end(), std::uint64_t{0});
}

TEST(FrameProfiler, SectionsShareTheFrameWithoutCountingNestedTimeTwice) {
    FrameProfiler profiler;
    profiler.BeginFrame(1);
    profiler.Enter(ProfileSection::Physics);
    // Contact callbacks run inside the physics section here. If their ticks were also credited to
    // Physics, the sum would exceed the total.
    profiler.Enter(ProfileSection::ContactCallbacks);
    profiler.Leave();
    profiler.Leave();
    profiler.Count(ProfileCounter::PhysicsSteps, 2);
    profiler.EndFrame();
    ASSERT_EQ(profiler.Frames().size(), 1u);
    const FrameRecord& r = profiler.Frames()[0];
    EXPECT_EQ(r.frame, 1);
    EXPECT_EQ(SumOfSections(r), r.total);
    EXPECT_EQ(r.counters[static_cast<std::size_t>(ProfileCounter::PhysicsSteps)], 2);
    EXPECT_GT(profiler.MillisecondsPerTick(), 0.0);
}

TEST(FrameProfiler, IgnoresSectionsOutsideFramesAndUnbalancedLeaves) {
    FrameProfiler profiler;
    profiler.Enter(ProfileSection::Render); // before any frame: nothing to record
    profiler.Leave();
    profiler.BeginFrame(1);
    profiler.Leave(); // one too many
    profiler.EndFrame();
    profiler.Count(ProfileCounter::DrawCalls, 12); // between frames: the last frame's
    ASSERT_EQ(profiler.Frames().size(), 1u);
    // No section was open during this frame, yet the sum still equals the total, so time outside
    // entered sections has to be credited to a section too.
    EXPECT_EQ(SumOfSections(profiler.Frames()[0]), profiler.Frames()[0].total);
    EXPECT_EQ(profiler.Frames()[0].counters[static_cast<std::size_t>(ProfileCounter::DrawCalls)], 12);
}

class Counter : public Component {
public:
    static constexpr const char* TypeName = "Counter";
    void Update() override { ++updates; }
    int updates = 0;
};

TEST(FrameProfiler, TheWorldRecordsEveryFrameAndItsPhysicsSteps) {
    World world;
    Counter& counter = world.CreateObject("counter").AddComponent<Counter>();
    FrameProfiler profiler;
    world.SetProfiler(&profiler);
    world.Frame(0.02f);
    world.Frame(0.04f);
    // Detaching stops the recording but not the world: the third frame adds no record, while the
    // component still counts its third update.
    world.SetProfiler(nullptr);
    world.Frame(0.02f);
    ASSERT_EQ(profiler.Frames().size(), 2u);
    EXPECT_EQ(profiler.Frames()[0].frame, 1);
    EXPECT_EQ(profiler.Frames()[1].frame, 2);
    EXPECT_EQ(profiler.Frames()[0].counters[static_cast<std::size_t>(ProfileCounter::PhysicsSteps)], 1);
    // The 0.04 frame is twice as long as the first and runs two physics steps instead of one.
    EXPECT_EQ(profiler.Frames()[1].counters[static_cast<std::size_t>(ProfileCounter::PhysicsSteps)], 2);
    for (const FrameRecord& r : profiler.Frames())
        EXPECT_EQ(SumOfSections(r), r.total);
    EXPECT_EQ(counter.updates, 3);
}

TEST(FrameProfiler, NamesEverySection) {
    for (std::size_t i = 0; i < ProfileSectionCount; ++i)
        EXPECT_STRNE(ToString(static_cast<ProfileSection>(i)), "") << i;
    EXPECT_STREQ(ToString(ProfileSection::FrameCallbacks), "frame_callbacks");
    EXPECT_STREQ(ToString(ProfileCounter::Allocations), "allocations");
}

} // namespace
} // namespace engine
