/*
 * Fires particles at box colliders and checks where they stop, what becomes of them and who is
 * told. Each test sets up a particle system and a wall, emits, and steps the stage frame by frame;
 * a particle whose path in a frame crosses a surface yields an event in the system's list and a
 * callback to handlers on both objects. HitRecorder turns callbacks into lines that pile up over
 * the run, while the event list covers the latest frame only, so events have to be read right
 * after the frame of the hit. The closing tests let hundreds of particles bounce for many frames
 * and check that none gets through.
 */
#include "engine/physics/Rigidbody.h"
#include "tests/engine/particles/ParticleStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::particles_test {
namespace {

using ::testing::ElementsAre;

// A gun at the origin firing along +Z, a unit a frame, at a wall whose near face is z = 4.5.
struct Range {
    // The order of these members matters, since they are initialised from top to bottom: the gun
    // and wall are made by the stage, and the recorders are added to the owners of the gun and the
    // wall.
    ParticleStage stage;
    ParticleSystem& gun = stage.System("Gun");
    BoxCollider& wall = stage.Wall("Wall", {0, 0, 5.0f});
    HitRecorder& gunSide = gun.Owner().AddComponent<HitRecorder>();
    HitRecorder& wallSide = wall.Owner().AddComponent<HitRecorder>();

    // World space keeps emitted particles independent of the gun's transform. A unit a frame at
    // speed 50 means a frame of 0.02 s, which the frame counts in the tests rely on.
    Range() {
        gun.simulationSpace = ParticleSimulationSpace::World;
        gun.startSpeed = 50.0f; // a unit a frame
        gun.collision.enabled = true;
    }
};

// Five particles hitting in one frame give one callback per side but five events, so a handler
// that needs each hit has to ask for the event list.
TEST(ParticleCollisionTest, ReportsOncePerPairAFrameToBothSidesWithEveryHit) {
    Range range;
    range.gun.Emit(5);
    range.stage.Frames(4); // at z = 4, short of the wall
    EXPECT_TRUE(range.gunSide.lines.empty());
    EXPECT_EQ(range.gun.ParticleCount(), 5);
    range.stage.Frames(1); // all five cross z = 4.5 in this frame
    // Recorded lines read "frame own-name other-name". The frame count is read right after the
    // step, so it is still that of the frame in which the hit happened.
    const std::string frame = std::to_string(range.stage.world.Time().frameCount);
    EXPECT_THAT(range.gunSide.lines, ElementsAre(frame + " Gun Wall"));
    EXPECT_THAT(range.wallSide.lines, ElementsAre(frame + " Wall Gun"));

    std::vector<ParticleCollisionEvent> hits;
    EXPECT_EQ(range.gun.GetCollisionEvents(range.wall.Owner(), hits), 5);
    ASSERT_EQ(hits.size(), 5u);
    for (const auto& hit : hits) {
        EXPECT_NEAR(hit.intersection.z, 4.5f, 1e-3f) << hit.intersection;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f) << hit.normal;
        // The event carries the velocity on arrival, before any bounce or damping: still +50 along
        // z, although the normal points back along -z.
        EXPECT_NEAR(hit.velocity.z, 50.0f, 1e-3f) << hit.velocity;
        EXPECT_EQ(hit.collider.Get(), &range.wall);
        EXPECT_EQ(hit.gameObject.Get(), &range.wall.Owner());
    }
    EXPECT_EQ(range.gun.ParticleCount(), 0) << "particles that hit die by default";
    // One more frame without a hit empties the event list, while the recorder keeps its single
    // line.
    range.stage.Frames(1);
    EXPECT_EQ(range.gun.GetCollisionEvents(range.wall.Owner(), hits), 0) << "the list is this frame's";
    EXPECT_EQ(range.gunSide.lines.size(), 1u);
}

TEST(ParticleCollisionTest, AStreamReportsEachFrameItHits) {
    Range range;
    // At 0.02 s a frame this is 4 particles a frame. The run lasts 25 frames and the first
    // particles need about 5 to arrive, leaving about 20 frames with hits; asking for 18 allows
    // some slack.
    range.gun.rateOverTime = 200.0f;
    range.stage.Run(0.5f);
    const auto& lines = range.gunSide.lines;
    ASSERT_GE(lines.size(), 18u);
    // Lines begin with the frame number, so two equal neighbours would mean that the same pair was
    // reported twice in one frame.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i], lines[i - 1]) << "one report a frame, however many particles hit";
    EXPECT_EQ(range.gunSide.lines.size(), range.wallSide.lines.size());
}

TEST(ParticleCollisionTest, EachObjectHitIsItsOwnPairAndOtherSystemsTheirOwn) {
    Range range;
    BoxCollider& second = range.stage.Wall("Second", {0, 0, 5.0f}, {2, 10, 1});
    // Moved 20 units aside, the second wall spans x = 19 to 21, in front of the other gun and
    // clear of the first one's line of fire.
    second.Owner().GetTransform().SetPosition({20, 0, 5.0f});
    range.gun.shape.type = ParticleShapeType::Point;
    range.gun.Emit(1);
    ParticleSystem& other = range.stage.System("OtherGun", {20, 0, 0});
    other.simulationSpace = ParticleSimulationSpace::World;
    other.startSpeed = 50.0f;
    other.collision.enabled = true;
    other.Emit(1);
    HitRecorder& secondSide = second.Owner().AddComponent<HitRecorder>();
    range.stage.Frames(5);
    EXPECT_EQ(range.gunSide.lines.size(), 1u);
    EXPECT_EQ(range.wallSide.lines.size(), 1u);
    ASSERT_EQ(secondSide.lines.size(), 1u);
    // Searched for as a substring because the frame number stands in front of the names.
    EXPECT_NE(secondSide.lines[0].find("Second OtherGun"), std::string::npos);
}

struct MaskCase {
    const char* name;
    int wallLayer;
    // A bit mask with one bit per layer: layer 9 is let through by 1 << 9 and blocked by 1 << 8. A
    // value of -1 has all bits set, and 0 has none.
    int collidesWith;
    bool hits;
};

class ParticleMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ParticleMaskTest, OnlyLayersInTheMaskStopParticles) {
    const MaskCase& c = GetParam();
    Range range;
    range.wall.Owner().SetLayer(c.wallLayer);
    range.gun.collision.collidesWith = c.collidesWith;
    range.gun.Emit(3);
    // A hit comes in frame 5. By frame 8 an unhindered particle is at z = 8, well past the wall's
    // far face at z = 5.5, so a particle still alive then has truly passed through.
    range.stage.Frames(8);
    EXPECT_EQ(range.gunSide.lines.size(), c.hits ? 1u : 0u);
    EXPECT_EQ(range.wallSide.lines.size(), c.hits ? 1u : 0u);
    EXPECT_EQ(range.gun.ParticleCount(), c.hits ? 0 : 3) << "a filtered wall lets them through";
}

INSTANTIATE_TEST_SUITE_P(Masks, ParticleMaskTest,
                         ::testing::Values(MaskCase{"Everything", 9, -1, true},
                                           MaskCase{"ItsLayer", 9, 1 << 9, true},
                                           MaskCase{"AnotherLayer", 9, 1 << 8, false},
                                           MaskCase{"AllButIts", 9, ~(1 << 9), false},
                                           MaskCase{"Nothing", 0, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ParticleCollisionTest, WithoutCollisionParticlesPassThrough) {
    Range range;
    range.gun.collision.enabled = false;
    range.gun.Emit(2);
    // Eight frames carry the particles to z = 8, beyond the far face of the wall, so both must
    // have gone through it.
    range.stage.Frames(8);
    EXPECT_TRUE(range.gunSide.lines.empty());
    EXPECT_EQ(range.gun.ParticleCount(), 2);
}

TEST(ParticleCollisionTest, TriggersStopParticlesOnlyWhenAsked) {
    for (bool withTriggers : {false, true}) {
        // A new Range for each setting, so that the recorder starts empty and hits from the first
        // round cannot count in the second.
        Range range;
        range.wall.SetIsTrigger(true);
        range.gun.collision.collideWithTriggers = withTriggers;
        range.gun.Emit(1);
        range.stage.Frames(8);
        EXPECT_EQ(range.wallSide.lines.size(), withTriggers ? 1u : 0u);
    }
}

TEST(ParticleCollisionTest, ARadiusStopsTheCentreThatFarFromTheSurface) {
    Range range;
    range.gun.collision.radius = 0.5f;
    range.gun.Emit(1);
    // The centre should stop at 4.5 - 0.5 = 4.0, which is just where the particle stands after
    // four frames. Rounding can put the contact in frame 4 or frame 5, so the loop steps singly
    // and stops at the first event, before another frame clears the list.
    for (int i = 0; i < 10 && range.gun.CollisionEvents().empty(); ++i)
        range.stage.Frames(1);
    const auto& events = range.gun.CollisionEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].intersection.z, 4.0f, 1e-3f);
}

TEST(ParticleCollisionTest, BouncingParticlesComeBackAndLiveOn) {
    Range range;
    // A loss of 0 keeps the particle alive through the hit; with the default it would die there
    // and nothing would come back.
    range.gun.collision.lifetimeLoss = 0.0f;
    range.gun.collision.bounce = 1.0f;
    range.gun.collision.dampen = 0.5f;
    range.gun.Emit(1);
    range.stage.Frames(5);
    ASSERT_EQ(range.gun.ParticleCount(), 1);
    const Particle& p = range.gun.Particles()[0];
    // The speed of 50 is reversed in full by bounce 1 and then halved by dampen 0.5, giving -25.
    EXPECT_NEAR(p.velocity.z, -25.0f, 1e-3f) << "turned back, at half the speed";
    EXPECT_LT(p.position.z, 4.5f);
    // At 25 units a second the particle now covers half a unit a frame. Two frames take it at
    // least 1 unit back from the face at 4.5, to 3.5 or less, and it must not be reported again on
    // the way.
    range.stage.Frames(2);
    EXPECT_LT(range.gun.Particles()[0].position.z, 4.0f);
    EXPECT_EQ(range.wallSide.lines.size(), 1u);
}

TEST(ParticleCollisionTest, ALifetimeLossBelowOneTakesThatShareAtEachHit) {
    Range range;
    range.gun.startLifetime = 1.0f;
    range.gun.collision.lifetimeLoss = 0.5f;
    range.gun.collision.bounce = 1.0f;
    range.gun.Emit(1);
    range.stage.Frames(5);
    ASSERT_EQ(range.gun.ParticleCount(), 1);
    // Five frames of 0.02 s make an age of 0.1, and the hit adds half of the full lifetime of 1 s,
    // giving 0.6. Taking half of what was left instead would give about 0.55.
    EXPECT_NEAR(range.gun.Particles()[0].age, 0.6f, 1e-4f);
}

// The crate has the body and the child has the collider. The callback and the event's gameObject
// go to the crate, while the event's collider still names the child's box, so a handler can tell
// which part was struck.
TEST(ParticleCollisionTest, HitsOnAColliderOfABodyGoToTheBodysObject) {
    ParticleStage stage;
    GameObject& crate = stage.world.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0, 5.0f});
    auto& body = crate.AddComponent<Rigidbody>();
    // Without gravity the crate stays in the line of fire while the particle travels.
    body.SetUseGravity(false);
    GameObject& side = stage.world.CreateObject("Side", &crate);
    side.AddComponent<BoxCollider>().SetSize({4, 4, 1});
    HitRecorder& crateSide = crate.AddComponent<HitRecorder>();
    HitRecorder& childSide = side.AddComponent<HitRecorder>();
    ParticleSystem& gun = stage.System("Gun");
    gun.simulationSpace = ParticleSimulationSpace::World;
    gun.startSpeed = 50.0f;
    gun.collision.enabled = true;
    gun.Emit(1);
    stage.Frames(5);
    ASSERT_EQ(crateSide.lines.size(), 1u);
    EXPECT_TRUE(childSide.lines.empty());
    ASSERT_EQ(gun.CollisionEvents().size(), 1u);
    EXPECT_EQ(gun.CollisionEvents()[0].gameObject.Get(), &crate);
    EXPECT_EQ(gun.CollisionEvents()[0].collider.Get(), side.GetComponent<BoxCollider>());
}

TEST(ParticleCollisionTest, LocalParticlesCollideWhereTheyAreInTheWorld) {
    Range range;
    range.gun.simulationSpace = ParticleSimulationSpace::Local;
    // From z = 3 the particle is at world z = 4 after one frame and crosses 4.5 in the second. In
    // the gun's own space it has gone only 1.5 units by then, so testing local positions against
    // the wall would find no hit.
    range.gun.GetTransform().SetPosition({0, 0, 3});
    range.gun.Emit(1);
    range.stage.Frames(2);
    ASSERT_EQ(range.gun.CollisionEvents().size(), 1u);
    EXPECT_NEAR(range.gun.CollisionEvents()[0].intersection.z, 4.5f, 1e-3f);
}

// Records the order of the frame: its own callbacks, a timed sequence, a delayed call and
// the particle reports.
class FrameProbe : public Component, public ParticleCollisionHandler {
public:
    // Waiting comes first in the loop, so each pass gives control back to the frame; without the
    // wait the loop would never end. It reads fire after Update has run and before LateUpdate
    // clears it.
    Routine Sequence() {
        for (;;) {
            co_await NextFrame();
            if (fire)
                log->push_back("sequence");
        }
    }
    void Update() override {
        log->push_back("update");
        if (fire) {
            system->Emit(1);
            // A delay of 0 still goes through the queue of delayed calls, so its entry comes after
            // "update" rather than in the middle of it.
            Invoke(
                "call", [this] { log->push_back("delayed call"); }, 0.0f);
        }
    }
    void LateUpdate() override {
        // The number of events is logged to show that the frame's hits can already be read here.
        // Clearing fire in this last callback limits the shot to one frame and lets the sequence
        // see it first.
        log->push_back("late " + std::to_string(system->CollisionEvents().size()));
        fire = false;
    }
    void OnParticleCollision(GameObject&) override { log->push_back("collision"); }

    // Both pointers must be set before the first frame, since the callbacks use them without a
    // check. The probe owns neither.
    std::vector<std::string>* log = nullptr;
    ParticleSystem* system = nullptr;
    bool fire = false;
};

TEST(ParticleCollisionTest, ParticlesMoveAndReportAfterFrameCallbacksAndBeforeLateOnes) {
    ParticleStage stage;
    stage.Wall("Wall", {0, 0, 1.0f}, {10, 10, 1});
    ParticleSystem& gun = stage.System("Gun");
    gun.startSpeed = 50.0f;
    gun.collision.enabled = true;
    std::vector<std::string> log;
    auto& probe = gun.Owner().AddComponent<FrameProbe>();
    probe.log = &log;
    probe.system = &gun;
    probe.StartCoroutine(probe.Sequence());
    // A first frame with fire off gets the coroutine to its wait. Its entries are then cleared, so
    // the log holds only the frame that fires.
    stage.Frames(1);
    log.clear();
    probe.fire = true;
    stage.Frames(1);
    // Emitted in the frame callback, it crosses z = 0.5 in the same frame's particle pass,
    // which comes after the delayed calls and the timed sequences, before the late callbacks.
    EXPECT_THAT(log, ElementsAre("update", "delayed call", "sequence", "collision", "late 1"));
}

// The callback takes its own system apart in the middle of reporting. At 500 a second, 10
// particles leave in each frame, so others may be hitting in the same frame when the list is
// cleared.
TEST(ParticleCollisionTest, AHandlerMayStopClearOrDestroyTheSystem) {
    Range range;
    range.gun.rateOverTime = 500.0f;
    range.gunSide.onHit = [&](GameObject&) {
        range.gun.Stop();
        range.gun.Clear();
        range.stage.world.Destroy(&range.gun.Owner());
    };
    range.stage.Run(0.2f);
    // The gun is looked up by name because the reference in Range no longer refers to a living
    // object once it is destroyed. The count shows that the simulation has let go of the system
    // too.
    EXPECT_EQ(range.stage.world.Find("Gun"), nullptr);
    EXPECT_EQ(range.stage.simulation.SystemCount(), 0);
}

} // namespace
} // namespace engine::particles_test

namespace engine::particles_test {
namespace {

// The floor's top is at y = 0, so a particle below that has sunk in or fallen through. Gravity
// keeps pulling the particles down while each bounce returns only half the speed, so they come to
// make many small, slow contacts, which a single fast hit does not cover.
TEST(ParticleCollisionTest, BouncingParticlesStayOnTheirSideOfTheFloor) {
    ParticleStage stage;
    stage.Wall("Floor", {0, -0.5f, 0}, {100, 1, 100});
    ParticleSystem& system = stage.System("Fountain", {0, 2, 0});
    system.simulationSpace = ParticleSimulationSpace::World;
    system.shape = {ParticleShapeType::Sphere, 25.0f, 0.5f, 1.0f};
    system.startSpeed = {1.0f, 6.0f};
    system.gravityModifier = 1.0f;
    system.collision.enabled = true;
    system.collision.bounce = 0.5f;
    system.collision.lifetimeLoss = 0.0f;
    system.Emit(300);
    // The state before each frame is kept so that a failure can print where the particle came from
    // and how fast, enough to replay the step. The two lists match by index only while no particle
    // is added or removed.
    std::vector<Particle> last(system.Particles().begin(), system.Particles().end());
    for (int frame = 0; frame < 500; ++frame) {
        stage.Frames(1);
        for (std::size_t i = 0; i < system.Particles().size(); ++i) {
            const Particle& p = system.Particles()[i];
            ASSERT_GE(p.position.y, 0.0f)
                << "at frame " << frame << ", from " << last[i].position << " at " << last[i].velocity;
        }
        last.assign(system.Particles().begin(), system.Particles().end());
    }
}

} // namespace
} // namespace engine::particles_test

namespace engine::particles_test {
namespace {

TEST(ParticleCollisionTest, BouncingParticlesStayInAClosedRoom) {
    ParticleStage stage;
    const float half = 10.0f, height = 10.0f;
    // The walls overlap the floor and ceiling, as a level's do: Bullet rounds box edges by
    // their margin, so a path through a seam where two edges only meet can slip through.
    stage.Wall("Floor", {0, -0.5f, 0}, {2 * half + 2, 1, 2 * half + 2});
    // Inner faces lie at x and z = -10 and 10 and at y = 0 and 10. The floor and ceiling reach 1
    // unit further on each side, and the walls run from y = -1 to 11, so the boxes share the full
    // thickness at the corners.
    stage.Wall("Ceiling", {0, height + 0.5f, 0}, {2 * half + 2, 1, 2 * half + 2});
    stage.Wall("East", {half + 0.5f, height / 2, 0}, {1, height + 2, 2 * half + 2});
    stage.Wall("West", {-half - 0.5f, height / 2, 0}, {1, height + 2, 2 * half + 2});
    stage.Wall("North", {0, height / 2, half + 0.5f}, {2 * half + 2, height + 2, 1});
    stage.Wall("South", {0, height / 2, -half - 0.5f}, {2 * half + 2, height + 2, 1});
    ParticleSystem& system = stage.System("Fountain", {0, 5, 0});
    system.simulationSpace = ParticleSimulationSpace::World;
    system.shape = {ParticleShapeType::Sphere, 25.0f, 1.0f, 1.0f};
    system.startSpeed = {4.0f, 12.0f};
    // The run lasts 600 frames of 0.02 s, or 12 s, so no particle dies of age and all 500 are
    // checked to the end.
    system.startLifetime = 100.0f;
    system.gravityModifier = 1.0f;
    system.collision.enabled = true;
    // Losing little at each bounce keeps the particles fast, so they go on striking walls, edges
    // and corners throughout the run.
    system.collision.bounce = 0.9f;
    system.collision.lifetimeLoss = 0.0f;
    system.Emit(500);
    std::vector<Particle> last(system.Particles().begin(), system.Particles().end());
    for (int frame = 0; frame < 600; ++frame) {
        stage.Frames(1);
        for (std::size_t i = 0; i < system.Particles().size(); ++i) {
            const Vector3 p = system.Particles()[i].position;
            // The limits are inclusive, so a particle lying exactly on a face counts as inside,
            // but there is no tolerance beyond it.
            const bool inside = std::abs(p.x) <= half && std::abs(p.z) <= half && p.y >= 0 && p.y <= height;
            ASSERT_TRUE(inside) << "at frame " << frame << ": " << p << ", from " << last[i].position
                                << " at " << last[i].velocity;
        }
        last.assign(system.Particles().begin(), system.Particles().end());
    }
}

} // namespace
} // namespace engine::particles_test
