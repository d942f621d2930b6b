/*
 * Fires particles at a wall and checks the impacts that ImpactPool shows where they strike. The
 * first frame makes a fixed set of hidden copies of the template, and later collisions activate
 * and place them in turn. Two limits are at work: how many copies exist, and how many may be shown
 * in one frame. Range wires up the physics, the particles and the pool, so a test only emits
 * rounds and runs frames.
 */
#include "packages/effects/ImpactPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr float Frame = 1.0f / 50.0f;

// A gun at the origin firing along +Z at a wall whose near face is z = 4.5, with a pool
// of three impacts (plain marked objects) at most two a frame.
struct Range {
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem(std::make_unique<engine::PhysicsSystem>(world));
    engine::ParticleSimulation& simulation = world.AddSystem(std::make_unique<engine::ParticleSimulation>());
    engine::Template spark{"Spark", engine::Json::parse(R"({"id": "spark", "name": "Spark"})"), "test"};
    engine::GameObject& gunObject = world.CreateObject("Gun");
    engine::ParticleSystem& gun = gunObject.AddComponent<engine::ParticleSystem>();
    effects::ImpactPool* pool = nullptr;

    Range() {
        world.CreateObject("Wall").AddComponent<engine::BoxCollider>().SetSize({10, 10, 1});
        world.Find("Wall")->GetTransform().SetPosition({0, 0, 5});
        gun.shape.type = engine::ParticleShapeType::Point;
        // No particles come out by themselves, so the number of rounds is exactly what Emit is
        // given.
        gun.rateOverTime = 0.0f;
        gun.startLifetime = 10.0f;
        // At 50 frames a second this is one unit a frame. The wall's face at 4.5 is reached in the
        // fifth frame, so the tests run six.
        gun.startSpeed = 50.0f;
        gun.randomSeed = 7;
        gun.simulationSpace = engine::ParticleSimulationSpace::World;
        gun.collision.enabled = true;
        pool = &gunObject.AddComponent<effects::ImpactPool>();
        pool->effect = &spark;
        // Set after the component is added but before the first frame, which is when the copies
        // are made.
        pool->size = 3;
        pool->perFrame = 2;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(Frame);
    }
    std::vector<engine::GameObject*> Sparks() const {
        std::vector<engine::GameObject*> out;
        // The copies are roots of the world, not children of the gun, and hidden ones are found
        // too.
        for (const auto& root : world.Roots())
            if (root->Name() == "Spark")
                out.push_back(root.get());
        return out;
    }
};

TEST(ImpactPoolTest, ShowsReadyCopiesWhereTheRoundsStrikeAndMakesNoMore) {
    Range range;
    range.Frames(1);
    ASSERT_EQ(3u, range.Sparks().size()) << "made at start";
    for (const auto* s : range.Sparks())
        EXPECT_FALSE(s->ActiveSelf()) << "hidden until a hit";

    range.gun.Emit(1);
    range.Frames(6);
    EXPECT_EQ(1, range.pool->Shown());
    const auto sparks = range.Sparks();
    ASSERT_TRUE(sparks[0]->ActiveSelf());
    const engine::Vector3 at = sparks[0]->GetTransform().Position();
    // The face is at 4.5 and the copy sits 0.05 in front of it, which keeps it from coinciding
    // with the surface.
    EXPECT_NEAR(4.45f, at.z, 1e-3f) << "on the wall, lifted off it towards the gun";
    EXPECT_NEAR(-1.0f, sparks[0]->GetTransform().Forward().z, 1e-4f) << "facing out of the surface";

    // Five rounds strike in one frame: two impacts show, and the pool turns round.
    range.gun.Emit(5);
    range.Frames(6);
    // Shown counts showings since the start, not copies now visible: 1 + 2 = 3 here, although five
    // rounds struck. The next round makes it 4 with only three copies, so the first one is used
    // again.
    EXPECT_EQ(3, range.pool->Shown());
    range.gun.Emit(1);
    range.Frames(6);
    EXPECT_EQ(4, range.pool->Shown());
    EXPECT_EQ(3u, range.Sparks().size()) << "the oldest copy shown again";
}

TEST(ImpactPoolTest, RefusesSizesOutOfRange) {
    effects::ImpactPool bad;
    bad.size = 0;
    bad.perFrame = 65;
    std::vector<std::string> errors;
    // Calls the registered check directly, so no world is needed. It gathers a message for each
    // bad field instead of stopping at the first; 0 and 65 lie just outside the range.
    engine::TypeOf<effects::ImpactPool>().check(&bad, errors);
    EXPECT_EQ((std::vector<std::string>{"field \"size\": must be an integer from 1 to 64, got 0",
                                        "field \"perFrame\": must be an integer from 1 to 64, got 65"}),
              errors);
}

} // namespace
