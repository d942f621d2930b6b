/*
 * Checks the life of a particle system: playing and stopping, births by rate, burst and direct
 * call, motion, deaths and the limit on the pool. Each test changes a few settings on the stage's
 * quiet default system, steps frames and reads counts or positions. Since that default has zero
 * rate, zero speed and a ten-second lifetime, the particle count usually equals the number of
 * births, and any movement comes from what the test set. Frames last 1/50 s unless a test passes
 * another length, so half a second is 25 frames.
 */
#include "tests/engine/particles/ParticleStage.h"

#include <gtest/gtest.h>

namespace engine::particles_test {
namespace {

TEST(ParticleSystemTest, StopLetsLiveParticlesFinishAndPlayingLastsUntilTheLastDies) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.rateOverTime = 20.0f;
    system.startLifetime = 1.0f;
    stage.Run(0.5f);
    ASSERT_TRUE(system.IsEmitting());
    const int born = system.ParticleCount();
    // 20 a second for half a second is 10 births; one fewer is allowed for the birth at the edge.
    ASSERT_GE(born, 9);

    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()) << "live particles keep the system playing";
    int frames = 0;
    // The limit of 200 frames makes a system whose particles do not die fail the test instead of
    // hanging it.
    while (system.ParticleCount() > 0 && frames < 200) {
        stage.Frames(1);
        ++frames;
        EXPECT_LE(system.ParticleCount(), born) << "nothing is born after Stop";
        EXPECT_EQ(system.IsPlaying(), system.ParticleCount() > 0) << "at frame " << frames;
    }
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    // The oldest was born at the start, the youngest just before Stop: all gone by one lifetime
    // after Stop, and none before the youngest's lifetime is up.
    EXPECT_GE(frames, 45);
    // One lifetime is 50 frames, with one more for rounding. The lower limit of 45 leaves room for
    // the youngest, born up to 1/20 s, or 2.5 frames, before Stop.
    EXPECT_LE(frames, 51);
}

// The births per frame are fractions: 0.8 at 1/50 s and about 5.7 at 1/7 s. Rounding each frame by
// itself would give 50 or 35 after a second, so the remainder has to carry over to reach 40.
TEST(ParticleSystemTest, RateOverTimeEmitsEvenlyAtAnyFrameRate) {
    for (float dt : {1.0f / 50.0f, 1.0f / 60.0f, 1.0f / 7.0f}) {
        ParticleStage stage;
        ParticleSystem& system = stage.System();
        system.rateOverTime = 40.0f;
        stage.Run(1.0f, dt);
        EXPECT_NEAR(system.ParticleCount(), 40, 1) << "frame time " << dt;
    }
}

struct BurstCase {
    const char* name;
    ParticleBurst burst;
    float duration;
    bool looping;
    float seconds; // played for
    int expected;  // particles alive then
};

class BurstTest : public ::testing::TestWithParam<BurstCase> {};

// No case runs longer than two seconds, so with ten-second lifetimes the count is the sum of all
// births.
TEST_P(BurstTest, EmitsTheCountAtItsTimes) {
    const BurstCase& c = GetParam();
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.duration = c.duration;
    system.looping = c.looping;
    system.bursts = {c.burst};
    stage.Run(c.seconds);
    EXPECT_EQ(system.ParticleCount(), c.expected);
}

// Burst values are time, count, cycles and interval. Cycles of 0 repeat until the duration ends:
// 0, 0.25, 0.5 and 0.75 s give 4 * 2 = 8, with none at 1.0. With looping, a 0.5 s duration starts
// at 0, 0.5 and 1.0 s, so 1.04 s gives 3 * 4 = 12. The runs end a little past or short of a burst
// time, so the result does not hang on float rounding.
INSTANTIATE_TEST_SUITE_P(
    Bursts, BurstTest,
    ::testing::Values(BurstCase{"AtStartInTheFirstFrame", {0.0f, 5, 1, 0.01f}, 5.0f, true, Frame, 5},
                      BurstCase{"NotBeforeItsTime", {0.1f, 3, 1, 0.01f}, 5.0f, true, 0.08f, 0},
                      BurstCase{"AtItsTime", {0.1f, 3, 1, 0.01f}, 5.0f, true, 0.12f, 3},
                      BurstCase{"RepeatsItsCycles", {0.0f, 2, 3, 0.1f}, 5.0f, true, 1.0f, 6},
                      BurstCase{"RepeatsToTheCycleEnd", {0.0f, 2, 0, 0.25f}, 1.0f, false, 2.0f, 8},
                      BurstCase{"AgainEachLoop", {0.0f, 4, 1, 0.01f}, 0.5f, true, 1.04f, 12},
                      BurstCase{"OnceWithoutLooping", {0.0f, 4, 1, 0.01f}, 0.5f, false, 1.04f, 4},
                      BurstCase{"PastTheDurationNever", {0.6f, 4, 1, 0.01f}, 0.5f, false, 1.0f, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ParticleSystemTest, WithoutLoopingEmittingEndsWithTheDuration) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.duration = 0.5f;
    system.looping = false;
    system.rateOverTime = 20.0f;
    // Twice the duration: emission ends halfway with about 10 births, and the live particles keep
    // the system playing.
    stage.Run(1.0f);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_NEAR(system.ParticleCount(), 10, 1);
    // Played again after its cycle ended, it starts a new one and keeps the live particles.
    system.Play();
    EXPECT_TRUE(system.IsEmitting());
    stage.Run(0.5f);
    EXPECT_NEAR(system.ParticleCount(), 20, 1);
}

TEST(ParticleSystemTest, PlayWhileEmittingGoesOnWithTheCycle) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.bursts = {{0.0f, 3, 1, 0.01f}};
    stage.Run(0.2f);
    system.Play();
    // If Play had restarted the cycle, the burst at time 0 would fire in this frame and make 6.
    stage.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 3) << "no second burst: the cycle did not restart";
    EXPECT_GT(system.PlaybackTime(), 0.2f);
    system.Stop();
    system.Play();
    stage.Frames(1);
    EXPECT_EQ(system.ParticleCount(), 6) << "a stopped system restarts its cycle";
}

TEST(ParticleSystemTest, ParticlesLiveTheirLifetime) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.startLifetime = 0.5f;
    system.Emit(4);
    // 23 frames, or 0.46 s, then 3 more to 0.52 s. Stopping on either side of 0.5 s avoids the
    // frame where rounding decides.
    stage.Run(0.46f);
    EXPECT_EQ(system.ParticleCount(), 4);
    stage.Run(0.06f);
    EXPECT_EQ(system.ParticleCount(), 0);

    system.startLifetime = {0.2f, 0.4f};
    system.Emit(50);
    // 0.18 s is below the shortest lifetime, so none may be gone yet; the later 0.24 s brings the
    // age to 0.42 s, past the longest.
    stage.Run(0.18f);
    EXPECT_EQ(system.ParticleCount(), 50);
    float shortest = 1, longest = 0;
    for (const Particle& p : system.Particles()) {
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
    }
    EXPECT_GE(shortest, 0.2f);
    EXPECT_LE(longest, 0.4f);
    EXPECT_GT(longest - shortest, 0.1f) << "each particle draws its own lifetime";
    stage.Run(0.24f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

struct GravityCase {
    const char* name;
    float modifier;
    Vector3 worldGravity;
};

class GravityTest : public ::testing::TestWithParam<GravityCase> {};

// Gravity is read from the physics system and scaled by the modifier, so a negative modifier makes
// particles rise. One case changes the world's gravity to show that the value is not a constant of
// the particle code.
TEST_P(GravityTest, PullsByTheWorldsGravityTimesTheModifier) {
    const GravityCase& c = GetParam();
    ParticleStage stage;
    stage.physics.SetGravity(c.worldGravity);
    ParticleSystem& system = stage.System("Emitter", {0, 10, 0});
    system.simulationSpace = ParticleSimulationSpace::World;
    system.gravityModifier = c.modifier;
    system.Emit(1);
    const float seconds = 1.0f;
    stage.Run(seconds);
    ASSERT_EQ(system.ParticleCount(), 1);
    const Particle& p = system.Particles()[0];
    const Vector3 g = c.worldGravity * c.modifier;
    EXPECT_NEAR(p.velocity.y, g.y * seconds, 1e-3f);
    // Stepwise: within one step's worth of the exact fall.
    const float exact = 10.0f + 0.5f * g.y * seconds * seconds;
    // For full gravity the exact height is 10 - 4.905 = 5.095. Moving in fixed steps misses this
    // by about half of 9.81 * 0.02 * 1, or 0.098, whichever end of the step gives the velocity;
    // the tolerance is twice that.
    EXPECT_NEAR(p.position.y, exact, std::abs(g.y) * Frame * seconds + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Gravity, GravityTest,
                         ::testing::Values(GravityCase{"Off", 0.0f, {0, -9.81f, 0}},
                                           GravityCase{"Full", 1.0f, {0, -9.81f, 0}},
                                           GravityCase{"Double", 2.0f, {0, -9.81f, 0}},
                                           GravityCase{"Upwards", -0.5f, {0, -9.81f, 0}},
                                           GravityCase{"TheWorldsOwn", 1.0f, {0, -3.0f, 0}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ParticleSystemTest, LocalParticlesFollowTheObjectAndWorldOnesKeepTheirWay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        ParticleStage stage;
        ParticleSystem& system = stage.System();
        system.simulationSpace = space;
        system.startSpeed = 1.0f;
        system.Emit(1);
        stage.Run(1.0f); // one unit along +Z
        Transform& t = system.GetTransform();
        // The object is moved and turned at once between two runs, with the particle one unit out.
        // A Local particle is carried along and ends at 5 + 2 = 7 on X; a World one goes on to z =
        // 2.
        t.SetPosition({5, 0, 0});
        t.SetEulerAngles({0, 90, 0}); // +Z now faces +X
        stage.Run(1.0f);
        // Stored positions are in the system's own simulation space, so both cases are converted
        // before comparing.
        const Vector3 at = system.WorldPosition(system.Particles()[0]);
        if (space == ParticleSimulationSpace::Local) {
            // Two units along the object's forward, wherever it now stands and faces.
            EXPECT_NEAR(at.x, 7.0f, 1e-3f) << at;
            EXPECT_NEAR(at.z, 0.0f, 1e-3f) << at;
        } else {
            EXPECT_NEAR(at.x, 0.0f, 1e-3f) << at;
            EXPECT_NEAR(at.z, 2.0f, 1e-3f) << at;
        }
    }
}

TEST(ParticleSystemTest, WorldParticlesOfAMovingEmitterAreBornAlongItsWay) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.simulationSpace = ParticleSimulationSpace::World;
    system.rateOverTime = 500.0f; // ten a frame
    stage.Frames(1);
    system.GetTransform().SetPosition({1, 0, 0});
    const int before = system.ParticleCount();
    stage.Frames(1);
    float low = 1, high = 0;
    // New births are expected behind the older particles, so those from index `before` on belong
    // to the second frame. This holds because none dies in between; a death could change the
    // order.
    for (std::size_t i = static_cast<std::size_t>(before); i < system.Particles().size(); ++i) {
        low = std::min(low, system.Particles()[i].position.x);
        high = std::max(high, system.Particles()[i].position.x);
    }
    // Ten births spread over the step from x = 0 to 1 lie about 0.1 apart, so the lowest is well
    // under 0.3 and the last is at the new place. Without the spreading, all would be at 1.
    EXPECT_LT(low, 0.3f);
    EXPECT_NEAR(high, 1.0f, 1e-5f);
}

TEST(ParticleSystemTest, ClearRemovesLiveParticles) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.rateOverTime = 50.0f;
    stage.Run(0.2f);
    ASSERT_GT(system.ParticleCount(), 0);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsPlaying()) << "still emitting";
    stage.Run(0.2f);
    EXPECT_GT(system.ParticleCount(), 0);
    // Playing means emitting or having live particles, so only Stop and Clear together end it at
    // once.
    system.Stop();
    system.Clear();
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystemTest, PlayStopAndClearReachTheSystemsBelow) {
    ParticleStage stage;
    ParticleSystem& parent = stage.System("Gun");
    GameObject& flash = stage.world.CreateObject("Flash", &parent.Owner());
    auto& child = flash.AddComponent<ParticleSystem>();
    // Added directly, not through the stage's helper, so the child keeps its default emission. The
    // parent emits nothing, which makes the child's count the proof that Play reached it.
    child.shape.type = ParticleShapeType::Point;
    child.playOnAwake = false;
    parent.playOnAwake = false;
    stage.Frames(1);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    stage.Run(0.5f);
    EXPECT_GT(child.ParticleCount(), 0);
    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
    parent.Stop();
    EXPECT_FALSE(child.IsEmitting());
}

TEST(ParticleSystemTest, PlaysOnAwakeEachTimeItIsEnabled) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.rateOverTime = 50.0f;
    stage.Frames(1);
    EXPECT_TRUE(system.IsEmitting());
    stage.Run(0.2f);
    system.Owner().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0) << "deactivation takes the live particles";
    EXPECT_FALSE(system.IsPlaying());
    system.Owner().SetActive(true);
    stage.Frames(1);
    EXPECT_TRUE(system.IsEmitting());

    ParticleSystem& idle = stage.System("Idle");
    // Set after the component is added but before the next frame, which is when playing on awake
    // is decided.
    idle.playOnAwake = false;
    stage.Run(0.2f);
    EXPECT_FALSE(idle.IsPlaying());

    // Played while hidden, a system stays idle; shown again it waits to be played.
    idle.Owner().SetActive(false);
    idle.Play();
    EXPECT_FALSE(idle.IsPlaying());
    idle.Owner().SetActive(true);
    // A Play remembered from the hidden time would take effect during these frames.
    stage.Run(0.2f);
    EXPECT_FALSE(idle.IsPlaying());
}

TEST(ParticleSystemTest, FrozenGameTimeFreezesTheParticles) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.rateOverTime = 50.0f;
    system.startSpeed = 3.0f;
    stage.Run(0.2f);
    const int count = system.ParticleCount();
    const Vector3 first = system.Particles()[0].position;
    stage.world.SetTimeScale(0.0f);
    // 50 frames with no game time in them. At 50 births a second and speed 3, any leak of real
    // time would change the count or the position, which is compared exactly.
    stage.Run(1.0f);
    EXPECT_EQ(system.ParticleCount(), count);
    EXPECT_EQ(system.Particles()[0].position, first);
}

TEST(ParticleSystemTest, TheSamePlayGivesTheSameParticles) {
    // Each call builds a new stage, so the seed is the only thing that can differ between two
    // runs. Shape and speed both draw random values, which makes the exact positions depend on it.
    auto run = [](int seed) {
        ParticleStage stage;
        ParticleSystem& system = stage.System();
        system.randomSeed = seed;
        system.shape = {ParticleShapeType::Sphere, 25.0f, 2.0f, 1.0f};
        system.startSpeed = {1.0f, 4.0f};
        system.rateOverTime = 100.0f;
        stage.Run(0.5f);
        std::vector<Vector3> positions;
        for (const Particle& p : system.Particles())
            positions.push_back(p.position);
        return positions;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST(ParticleSystemTest, MaxParticlesCapsThePoolWhichIsNeverRemade) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.maxParticles = 20;
    system.rateOverTime = 1000.0f;
    system.startLifetime = 0.1f;
    // 1000 a second is 20 births a frame, enough to fill the pool before its address is taken.
    stage.Frames(2);
    const Particle* pool = system.Particles().data();
    for (int i = 0; i < 50; ++i) {
        stage.Frames(1);
        EXPECT_LE(system.ParticleCount(), 20);
    }
    EXPECT_EQ(system.ParticleCount(), 20);
    // An unchanged address after 50 frames, ten lifetimes of 0.1 s, shows that the storage was not
    // reallocated.
    EXPECT_EQ(system.Particles().data(), pool) << "births and deaths reuse the pool";
}

TEST(ParticleSystemTest, HugeCountsAndRatesFillThePoolAndNoMore) {
    ParticleStage stage;
    ParticleSystem& system = stage.System();
    system.maxParticles = 50;
    // Close to the largest 32-bit int, so adding it to a live count could overflow; the result has
    // to stop at the 50 places there are.
    system.Emit(2000000000);
    EXPECT_EQ(system.ParticleCount(), 50);
    system.Clear();
    // Cycles of 0 at 0.001 s repeat about 20 times a frame, which sums to some 40 billion, past a
    // 32-bit int.
    system.bursts = {{0.0f, 2000000000, 0, 0.001f}};
    // Near the largest float. One frame asks for about 6e36 births, and converting a float that
    // far out of range to an int is undefined in C++, so the limit has to apply before any such
    // conversion.
    system.rateOverTime = 3.0e38f;
    stage.Frames(3);
    EXPECT_EQ(system.ParticleCount(), 50);
    system.Clear();
    system.rateOverTime = 100.0f;
    system.bursts.clear();
    stage.Frames(1);
    // 100 a second is 2 births in this frame, plus one for rounding. If the dropped births were
    // still owed, the emptied pool would fill to 50 again.
    EXPECT_LE(system.ParticleCount(), 3) << "births dropped for want of room are not owed later";
}

} // namespace
} // namespace engine::particles_test
