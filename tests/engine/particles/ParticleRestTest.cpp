/*
 * Checks which particle systems the simulation moves: one with nothing to do drops out of the
 * awake count, and Play or Emit brings it back. Each test builds a ParticleStage, sets up guns
 * through a shared helper, steps whole frames and reads the system and particle counts. The walls
 * stand at z = 5 and are one unit thick, so their near face is at 4.5 and a shot at one unit a
 * frame hits in its fifth frame. The frame counts in the tests rest on that.
 */
#include "tests/engine/particles/ParticleStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::particles_test {
namespace {

using ::testing::ElementsAre;

// A gun at `position` firing along +Z at a unit a frame, each particle ending at its first hit.
ParticleSystem& Gun(ParticleStage& stage, const std::string& name, Vector3 position) {
    ParticleSystem& gun = stage.System(name, position);
    gun.simulationSpace = ParticleSimulationSpace::World;
    gun.startSpeed = 50.0f;
    gun.collision.enabled = true;
    gun.collision.lifetimeLoss = 1.0f;
    gun.playOnAwake = false;
    // 0.1 s is five frames; with looping off the gun then stops emitting, so it can come to rest
    // once its particle is gone.
    gun.duration = 0.1f;
    gun.looping = false;
    gun.bursts = {{0.0f, 1, 1, 0.01f}};
    return gun;
}

TEST(ParticleRestTest, ASystemAtRestIsLeftOutUntilPlayedOrEmitted) {
    ParticleStage stage;
    ParticleSystem& idle = stage.System("Idle"); // plays on awake, emits nothing of its own
    ParticleSystem& gun = Gun(stage, "Gun", {});
    stage.Wall("Wall", {0, 0, 5.0f});
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 2) << "each moves once, to play on awake or not";
    stage.Frames(1);
    EXPECT_EQ(stage.simulation.SystemCount(), 2);
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 1) << "the gun not played rests; the other emits";
    idle.Stop();
    stage.Frames(1);
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 0);

    gun.Play();
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 1);
    stage.Frames(1);
    ASSERT_EQ(gun.ParticleCount(), 1);
    stage.Frames(4);
    ASSERT_EQ(gun.ParticleCount(), 0) << "ended at the wall";
    EXPECT_EQ(gun.CollisionEvents().size(), 1u);
    stage.Frames(2);
    EXPECT_TRUE(gun.CollisionEvents().empty()) << "a resting system keeps no old hits";
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 0);

    // Emit wakes a resting system without Play. The next frame moves the new particles by 50 *
    // 0.02 = 1 unit.
    gun.Emit(2);
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 1);
    stage.Frames(1);
    EXPECT_EQ(gun.ParticleCount(), 2);
    EXPECT_NEAR(gun.Particles()[0].position.z, 1.0f, 1e-4f) << "moved from the frame it was emitted in";

    // Deactivating takes the system out of the simulation altogether, even with two live
    // particles, so both counts drop.
    gun.Owner().SetActive(false);
    EXPECT_EQ(stage.simulation.SystemCount(), 1);
    EXPECT_EQ(stage.simulation.AwakeSystemCount(), 0);
    gun.Owner().SetActive(true);
    stage.Frames(1);
    EXPECT_EQ(stage.simulation.SystemCount(), 2);
}

TEST(ParticleRestTest, SystemsWokenInAnyOrderMoveInTheOrderTheyWereEnabled) {
    ParticleStage stage;
    ParticleSystem& first = Gun(stage, "First", {-1, 0, 0});
    ParticleSystem& second = Gun(stage, "Second", {1, 0, 0});
    BoxCollider& wall = stage.Wall("Wall", {0, 0, 5.0f});
    HitRecorder& wallSide = wall.Owner().AddComponent<HitRecorder>();
    // Both guns must be at rest first, so that the Play calls are what wakes them, in reverse
    // order.
    stage.Frames(2);
    ASSERT_EQ(stage.simulation.AwakeSystemCount(), 0);
    second.Play();
    first.Play();
    stage.Frames(6);
    // The hits fall in the fifth of the six frames, one before the last.
    const std::string frame = std::to_string(stage.world.Time().frameCount - 1);
    EXPECT_THAT(wallSide.lines, ElementsAre(frame + " Wall First", frame + " Wall Second"));
}

// A hit that plays resting systems: one enabled after the system that hit moves in the same
// pass, one enabled before it in the next frame, as when every system moved every frame.
TEST(ParticleRestTest, ASystemWokenDuringThePassMovesWhenItsTurnIsStillToCome) {
    ParticleStage stage;
    // The outer guns stand at y = 10 and 20, clear of the wall's -5 to 5, so only the middle one
    // hits.
    ParticleSystem& before = Gun(stage, "Before", {0, 10, 0});
    ParticleSystem& gun = Gun(stage, "Gun", {});
    ParticleSystem& after = Gun(stage, "After", {0, 20, 0});
    stage.Wall("Wall", {0, 0, 5.0f});
    HitRecorder& gunSide = gun.Owner().AddComponent<HitRecorder>();
    gunSide.onHit = [&](GameObject&) {
        before.Play();
        after.Play();
    };
    stage.Frames(1);
    gun.Play();
    stage.Frames(5);
    ASSERT_EQ(gunSide.lines.size(), 1u);
    EXPECT_EQ(after.ParticleCount(), 1) << "played and moved in the frame of the hit";
    EXPECT_EQ(before.ParticleCount(), 0) << "its turn had passed";
    stage.Frames(1);
    EXPECT_EQ(before.ParticleCount(), 1);
}

} // namespace
} // namespace engine::particles_test
