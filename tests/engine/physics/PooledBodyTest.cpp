#include "engine/physics/internal/BulletMemory.h"
#include "engine/platform/AllocationCounter.h"
#include "tests/engine/physics/PhysicsStage.h"

#include <gtest/gtest.h>

namespace engine::physics_test {
namespace {

using physics_detail::BulletMemory;

// A missile's make-up: a dynamic body of one capsule with a trigger on a child, shown in
// front of a wall it hits and hidden again, as a pooled template copy is.
struct Shot {
    GameObject& object;
    Rigidbody& body;
};

Shot MakeShot(PhysicsStage& stage) {
    GameObject& object = stage.Object("missile", {0, 1, 0});
    auto& capsule = object.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(0.6f);
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    GameObject& sensor = stage.Object("sensor", {0, 1, 0}, &object);
    sensor.AddComponent<SphereCollider>().SetRadius(0.3f);
    sensor.GetComponent<SphereCollider>()->SetIsTrigger(true);
    return {object, body};
}

// Shown, flown into the wall until they touch, hidden.
void Cycle(PhysicsStage& stage, Shot& shot) {
    shot.object.GetTransform().SetPosition({0, 1, -1.5f});
    shot.object.SetActive(true);
    shot.body.SetVelocity({0, 0, 20});
    stage.Steps(8);
    shot.object.SetActive(false);
    stage.Steps(1);
}

TEST(PooledBody, ShowingAndHidingABodyAllocatesNothingAfterTheFirstTime) {
    if (!AllocationCounter::Available() || !BulletMemory::Pooled())
        GTEST_SKIP() << "allocations are not counted, or Bullet keeps the plain allocator, in this build";
    PhysicsStage stage;
    stage.Ground();
    stage.Box("wall", {0, 1, 1}, {4, 2, 1});
    Shot shot = MakeShot(stage);
    stage.Steps(2);
    Cycle(stage, shot);
    ASSERT_LT(shot.body.Velocity().z, 10.0f) << "the shot hit the wall";
    Cycle(stage, shot);
    const std::uint64_t before = AllocationCounter::Total();
    const std::size_t live = BulletMemory::Statistics().live;
    for (int i = 0; i < 100; ++i)
        Cycle(stage, shot);
    EXPECT_EQ(before, AllocationCounter::Total()) << "heap allocations in 100 cycles";
    EXPECT_EQ(live, BulletMemory::Statistics().live) << "every block of a cycle is given back";
}

TEST(PooledBody, TheLastWorldGivesThePoolsMemoryBack) {
    if (!BulletMemory::Pooled())
        GTEST_SKIP() << "Bullet keeps the plain allocator in this build";
    {
        PhysicsStage stage;
        stage.Ground();
        stage.Crate("crate", {0, 1, 0}, true);
        stage.Steps(10);
        EXPECT_GT(BulletMemory::Statistics().reservedBytes, 0u);
        PhysicsStage second; // a second world keeps the pool when the first goes
    }
    EXPECT_EQ(0u, BulletMemory::Statistics().live);
    EXPECT_EQ(0u, BulletMemory::Statistics().reservedBytes);
}

} // namespace
} // namespace engine::physics_test
