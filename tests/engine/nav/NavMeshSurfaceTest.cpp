/*
 * Checks which parts of a level become navigation mesh, and when that mesh is built, refused,
 * dropped and built again. Most tests arrange colliders and settings and then probe with
 * SamplePosition, which tells whether there is mesh within a small reach of a point. Probing
 * builds the mesh if there is none yet, so everything that should count has to be in place before
 * the first probe or frame. A stage made with false starts without ground, for tests that bring
 * their own or want none. The climbing cases send an agent instead, since mesh on top of a
 * platform does not prove that it can be reached.
 */
#include "NavStage.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace engine::nav_test {
namespace {

// Running one frame is enough to get the mesh built; nothing here asks for it beforehand.
TEST(NavMeshSurface, BuildsOverTheLevelGroundWhenTheLevelIsActive) {
    NavStage stage;
    stage.Frames(1);
    ASSERT_TRUE(stage.surface.HasNavMesh());
    EXPECT_GT(stage.surface.PolygonCount(), 0);
    EXPECT_TRUE(stage.world.Log().Contains("NavMeshSurface on 'level' built:"));
    Vector3 hit;
    ASSERT_TRUE(stage.surface.SamplePosition({3, 0.5f, -4}, 0.5f, hit));
    EXPECT_NEAR(hit.y, 0.0f, 0.15f);
    // The mesh keeps the agent radius from the ground's edge.
    EXPECT_FALSE(stage.surface.SamplePosition({19.9f, 0, 0}, 0.2f, hit));
}

TEST(NavMeshSurface, GroundMadeOfATriangleMesh) {
    NavStage stage(false);
    auto& ground = stage.Object("ground", {0, 0, 0}).AddComponent<MeshCollider>();
    // Both triangles face up. For the corners 0, 2, 1 the edges (20, 0, 20) and (20, 0, 0) have
    // the cross product (0, 400, 0).
    ground.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    Vector3 hit;
    EXPECT_TRUE(stage.surface.SamplePosition({0, 0, 0}, 0.5f, hit));
}

// Every kind of collider standing on the ground cuts its footprint out of the mesh.
struct ObstacleCase {
    const char* name;
    // Called with an object already placed at (0, 1, 0), to which it adds the collider under test.
    std::function<void(GameObject&)> add;
};

class NavMeshObstacles : public testing::TestWithParam<ObstacleCase> {};

// The second probe is the control: without it, a mesh that failed to build would pass as a perfect
// cut.
TEST_P(NavMeshObstacles, CutTheirFootprintOut) {
    NavStage stage;
    GameObject& obstacle = stage.Object("obstacle", {0, 1, 0});
    GetParam().add(obstacle);
    Vector3 hit;
    // The reach has to stay inside the footprint. The box covers -1 to 1, so 0.3 from its middle
    // finds neither the ground around it nor its top at height 2.
    EXPECT_FALSE(stage.surface.SamplePosition({0, 0, 0}, 0.3f, hit)) << "at " << hit;
    EXPECT_TRUE(stage.surface.SamplePosition({5, 0, 0}, 0.3f, hit));
}

INSTANTIATE_TEST_SUITE_P(Kinds, NavMeshObstacles,
                         testing::Values(ObstacleCase{"box",
                                                      [](GameObject& o) {
                                                          o.AddComponent<BoxCollider>().SetSize({2, 2, 2});
                                                      }},
                                         ObstacleCase{"sphere",
                                                      [](GameObject& o) {
                                                          // Centred 1 above the ground, this sphere dips 0.2
                                                          // into it and is about 0.66 in radius at ground
                                                          // level, since sqrt(1.44 - 1) = 0.66.
                                                          o.AddComponent<SphereCollider>().SetRadius(1.2f);
                                                      }},
                                         ObstacleCase{"capsule",
                                                      [](GameObject& o) {
                                                          auto& c = o.AddComponent<CapsuleCollider>();
                                                          c.SetRadius(1.0f);
                                                          c.SetHeight(3.0f);
                                                      }},
                                         ObstacleCase{"scaled_box",
                                                      [](GameObject& o) {
                                                          o.GetTransform().SetLocalScale({2, 2, 2});
                                                          // The collider keeps its default size, so it is the
                                                          // object's scale that makes it larger.
                                                          o.AddComponent<BoxCollider>();
                                                      }},
                                         ObstacleCase{"mesh_pyramid",
                                                      [](GameObject& o) {
                                                          // A closed steep pyramid, faces clockwise seen from
                                                          // outside.
                                                          o.AddComponent<MeshCollider>().SetMesh(
                                                              {{-1.5f, -1, -1.5f},
                                                               {1.5f, -1, -1.5f},
                                                               {1.5f, -1, 1.5f},
                                                               {-1.5f, -1, 1.5f},
                                                               {0, 3, 0}},
                                                              {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0, 0, 1, 2, 0,
                                                               2, 3});
                                                      }}),
                         [](const auto& param) { return std::string(param.param.name); });

// Colliders that move, that nothing stands on, or that the mask leaves out are not walls.
struct LeftOutCase {
    const char* name;
    // Whether the box is still expected to leave a hole. A kinematic body counts as standing
    // still, so it cuts like a plain static collider.
    bool cuts;
    std::function<void(GameObject&)> add;
};

class NavMeshCollects : public testing::TestWithParam<LeftOutCase> {};

TEST_P(NavMeshCollects, OnlyStaticSolidCollidersOnTheMask) {
    NavStage stage;
    // Every layer except number 9, which one of the cases moves the obstacle to.
    stage.surface.layerMask = ~(1 << 9);
    GameObject& obstacle = stage.Object("obstacle", {0, 1, 0});
    // Added before the case's own function runs, because some cases fetch this collider and change
    // it.
    obstacle.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    GetParam().add(obstacle);
    Vector3 hit;
    // No mesh found at the box's middle means that it was cut out, hence the negation.
    EXPECT_EQ(!stage.surface.SamplePosition({0, 0, 0}, 0.3f, hit), GetParam().cuts);
}

INSTANTIATE_TEST_SUITE_P(Filters, NavMeshCollects,
                         testing::Values(LeftOutCase{"static", true,
                                                     [](GameObject&) {
                                                     }},
                                         LeftOutCase{"kinematic_body", true,
                                                     [](GameObject& o) {
                                                         auto& body = o.AddComponent<Rigidbody>();
                                                         body.SetIsKinematic(true);
                                                         body.SetUseGravity(false);
                                                     }},
                                         LeftOutCase{"dynamic_body", false,
                                                     [](GameObject& o) {
                                                         o.AddComponent<Rigidbody>().SetUseGravity(false);
                                                     }},
                                         LeftOutCase{"trigger", false,
                                                     [](GameObject& o) {
                                                         o.GetComponent<BoxCollider>()->SetIsTrigger(true);
                                                     }},
                                         LeftOutCase{"disabled", false,
                                                     [](GameObject& o) {
                                                         o.GetComponent<BoxCollider>()->SetEnabled(false);
                                                     }},
                                         LeftOutCase{"layer_off_the_mask", false,
                                                     [](GameObject& o) {
                                                         o.SetLayer(9);
                                                     }},
                                         LeftOutCase{"an_agents_own", false,
                                                     [](GameObject& o) {
                                                         // If an agent's own collider counted, the agent
                                                         // would cut away the ground it stands on.
                                                         o.AddComponent<NavMeshAgent>();
                                                     }}),
                         [](const auto& param) { return std::string(param.param.name); });

// The outside ground belongs to the world but not to the level. The two grounds cover x = -10 to
// 10 and x = 30 to 50, so neither probe can hit the wrong one.
TEST(NavMeshSurface, TakesOnlyItsOwnObjectsUnlessCollectingAll) {
    for (const bool all : {false, true}) {
        NavStage stage(false);
        // Set before the first probe, since that is what builds the mesh.
        stage.surface.collectAll = all;
        GameObject& outside = stage.world.CreateObject("outside ground");
        outside.GetTransform().SetPosition({0, -0.5f, 0});
        outside.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        stage.Box("own ground", {40, -0.5f, 0}, {20, 1, 20});
        Vector3 hit;
        EXPECT_TRUE(stage.surface.SamplePosition({40, 0, 0}, 0.5f, hit));
        EXPECT_EQ(stage.surface.SamplePosition({0, 0, 0}, 0.5f, hit), all) << "collectAll " << all;
    }
}

// With its centre at x = 5 and a size of 10 the volume covers x from 0 to 10 and z from -5 to 5.
// The ground goes on beyond that, so only the volume can keep the mesh out there.
TEST(NavMeshSurface, BuildsOnlyInsideItsVolume) {
    NavStage stage;
    stage.surface.volumeSize = {10, 4, 10};
    stage.surface.volumeCenter = {5, 0, 0};
    Vector3 hit;
    EXPECT_TRUE(stage.surface.SamplePosition({5, 0, 0}, 0.3f, hit));
    EXPECT_TRUE(stage.surface.SamplePosition({9, 0, 4}, 0.3f, hit)) << "up to its edges";
    EXPECT_FALSE(stage.surface.SamplePosition({-10, 0, 0}, 0.3f, hit));
    // Nor past its far sides, where a tile of the mesh could reach beyond the volume.
    EXPECT_FALSE(stage.surface.SamplePosition({14, 0, 0}, 0.3f, hit));
    // The same check along z, 4 units past the volume's side at 5.
    EXPECT_FALSE(stage.surface.SamplePosition({5, 0, 9}, 0.3f, hit));
}

// The surface and the agent each give their own reason, and each only once, although the frames go
// on and a destination is asked for in between.
TEST(NavMeshSurface, NothingToStandOnIsNamedAndLeavesNoMesh) {
    NavStage stage(false);
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    stage.Frames(3);
    EXPECT_FALSE(stage.surface.HasNavMesh());
    EXPECT_EQ(stage.Warnings("NavMeshSurface on 'level' has no navigation mesh: no static colliders"), 1);
    EXPECT_FALSE(agent.SetDestination({3, 0, 0}));
    stage.Frames(10);
    EXPECT_EQ(agent.GetTransform().Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(
        stage.Warnings("NavMeshAgent on 'soldier' stands still: it is off the navigation mesh at (0, 0, 0)"),
        1);
}

TEST(NavMeshSurface, RefusesBadSettingsByName) {
    NavStage stage;
    // Cells of no width could never cover the ground, so the setting is refused before any
    // building starts. It is changed before the first frame, while there is still no mesh.
    stage.surface.cellSize = 0.0f;
    stage.Frames(1);
    EXPECT_FALSE(stage.surface.HasNavMesh());
    EXPECT_EQ(stage.Warnings("NavMeshSurface on 'level' builds nothing: cellSize must lie in 0.05..2"), 1);
}

// Taking the crowd down is immediate, while getting it back takes a frame.
TEST(NavMeshSurface, LevelDeactivationFreesTheCrowdAndReactivationRebuilds) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    stage.Frames(30);
    EXPECT_TRUE(stage.surface.HasCrowd());
    EXPECT_EQ(stage.surface.AgentCount(), 1);

    // The checks that follow run before any frame: by the time SetActive returns, the crowd is
    // gone, the agent is off the mesh and the system no longer lists the surface.
    stage.level.SetActive(false);
    EXPECT_FALSE(stage.surface.HasCrowd());
    EXPECT_EQ(stage.surface.AgentCount(), 0);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_TRUE(stage.navigation.Surfaces().empty());
    // Frames with the level switched off must get by without the crowd that was just freed.
    stage.Frames(5);

    stage.level.SetActive(true);
    stage.Frames(1);
    EXPECT_TRUE(stage.surface.HasCrowd());
    EXPECT_TRUE(agent.IsOnNavMesh());
    // The agent rejoins by itself and is counted once.
    EXPECT_EQ(stage.surface.AgentCount(), 1);
}

// Destroyed in the middle of a walk, so agent, crowd and surface all go while in use. The two
// frames afterwards would stumble over anything still pointing at them.
TEST(NavMeshSurface, DestroyingTheLevelTakesEverythingWithIt) {
    NavStage stage;
    auto& agent = stage.Agent("soldier", {0, 0, 0});
    agent.SetDestination({10, 0, 0});
    stage.Frames(10);
    // The agent goes with the level, so its reference must not be used from here on.
    stage.world.Destroy(&stage.level);
    stage.Frames(2);
    EXPECT_TRUE(stage.navigation.Surfaces().empty());
    EXPECT_TRUE(stage.world.Roots().empty());
}

TEST(NavMeshSurface, TheCrowdGrowsPastItsFirstCapacity) {
    NavStage stage;
    // Room for two, while five are about to join. The setting is a starting size and not a limit.
    stage.surface.maxAgents = 2;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 5; ++i)
        agents.push_back(
            &stage.Agent("soldier " + std::to_string(i), {static_cast<float>(i) * 2 - 4, 0, -5}));
    for (auto* agent : agents)
        ASSERT_TRUE(agent->SetDestination(agent->GetTransform().Position() + Vector3{0, 0, 10}));
    stage.Frames(240);
    EXPECT_EQ(stage.surface.AgentCount(), 5);
    // Every agent is checked, not just the late ones: those already in the crowd must keep their
    // destinations when it grows.
    for (auto* agent : agents)
        EXPECT_NEAR(agent->GetTransform().Position().z, 5.0f, 0.3f) << agent->Owner().Name();
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// A 6 x 6 platform whose top stands `rise` above the ground, reached by a ramp of `slope`
// degrees (no ramp at 0): whether an agent gets on top.
struct ClimbCase {
    const char* name;
    // Also the height of the destination, and what the final position is measured against.
    float rise;
    float slope;
    // Expected outcome. The step cases differ only in rise and the ramp cases only in slope, so
    // each pair lies on either side of one limit.
    bool reaches;
};

class NavMeshClimbs : public testing::TestWithParam<ClimbCase> {};

TEST_P(NavMeshClimbs, StepsAndSlopesWithinTheSettingsOnly) {
    const ClimbCase& c = GetParam();
    NavStage stage;
    // Centred at half its rise, so that it stands on the ground; it covers x from 5 to 11.
    stage.Box("platform", {8, c.rise * 0.5f, 0}, {6, c.rise, 6});
    if (c.slope > 0.0f) {
        // A thin slab leaning from the ground up to the platform's west edge.
        const float radians = c.slope * 3.14159265f / 180.0f;
        // The slab is the slanted side of a right triangle whose upright side is the rise. For 1.5
        // at 20 degrees it is 1.5 / 0.342 = 4.39 long and covers 1.5 / 0.364 = 4.12 of ground.
        const float length = c.rise / std::sin(radians);
        const float run = c.rise / std::tan(radians);
        // Placed halfway along its run, which ends at the platform's edge at x = 5. Lowering it by
        // 0.05, half its thickness, brings its upper face about level with the platform's top.
        GameObject& ramp = stage.Object("ramp", {5 - run * 0.5f, c.rise * 0.5f - 0.05f, 0});
        // Turning about Z lifts the end towards +X, the one at the platform.
        ramp.GetTransform().SetEulerAngles({0, 0, c.slope});
        ramp.AddComponent<BoxCollider>().SetSize({length, 0.1f, 3});
    }
    auto& agent = stage.Agent("soldier", {-8, 0, 0});
    // Only a platform that can be reached has to accept the destination. For the others either
    // answer will do, as the final position decides.
    ASSERT_TRUE(agent.SetDestination({8, c.rise, 0}) || !c.reaches);
    // The result is left unused on purpose: an agent that cannot get up may stop at the foot or
    // run out the time, and both are fine.
    stage.RunUntil([&] { return !agent.HasPath(); }, 20.0f);
    const Vector3 at = agent.GetTransform().Position();
    // Both parts are needed: the height rules out an agent standing below, the distance one that
    // got up somewhere but did not reach the middle.
    const bool onTop = at.y > c.rise - 0.2f && Flat(at, {8, 0, 0}) < 0.5f;
    EXPECT_EQ(onTop, c.reaches) << "ended at " << at;
}

INSTANTIATE_TEST_SUITE_P(Cases, NavMeshClimbs,
                         testing::Values(ClimbCase{"low_step", 0.3f, 0.0f, true},
                                         ClimbCase{"high_step", 0.8f, 0.0f, false},
                                         ClimbCase{"gentle_ramp", 1.5f, 20.0f, true},
                                         ClimbCase{"steep_ramp", 1.5f, 60.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// Asks for the mesh from its creation step, while the level is still being activated.
class EarlyAsker : public Component {
public:
    static constexpr const char* TypeName = "EarlyAsker";
    // Runs while the level is being adopted, when siblings added after this object have not joined
    // the world yet.
    void Awake() override {
        auto* surface = Owner().GetComponentInParent<NavMeshSurface>();
        Vector3 hit;
        onGround = surface->SamplePosition({3, 0, 0}, 0.5f, hit);
        inWall = surface->SamplePosition({0, 0, 0}, 0.3f, hit);
    }
    // Both flags start at the value that fails the test, so an Awake that never ran cannot pass.
    bool onGround = false;
    bool inWall = true;
};

// The level is put together detached and handed over whole, because a level that is already active
// would take in its objects one at a time and never show the case.
TEST(NavMeshSurface, ABuildAskedForDuringTheLevelsActivationSeesAllItsColliders) {
    World world;
    world.AddSystem(std::make_unique<PhysicsSystem>(world));
    world.AddSystem(std::make_unique<NavigationSystem>());
    auto level = world.CreateDetached("level");
    level->AddComponent<NavMeshSurface>();
    auto asker = world.CreateDetached("asker");
    auto& early = asker->AddComponent<EarlyAsker>();
    // The ground and the wall come after the asker, so they join the world after it wakes.
    auto ground = world.CreateDetached("ground");
    ground->GetTransform().SetLocalPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>().SetSize({20, 1, 20});
    auto wall = world.CreateDetached("wall");
    wall->GetTransform().SetLocalPosition({0, 1, 0});
    wall->AddComponent<BoxCollider>().SetSize({2, 2, 2});
    level->AddChild(std::move(asker));
    level->AddChild(std::move(ground));
    level->AddChild(std::move(wall));
    // Activates the whole tree, and with it the asker's Awake. Its answers are ready when this
    // returns, so no frame is needed.
    world.Adopt(std::move(level));
    EXPECT_TRUE(early.onGround);
    EXPECT_FALSE(early.inWall);
}

} // namespace
} // namespace engine::nav_test

namespace engine::nav_test {
namespace {

// Recast keeps heights in 13 bits, at most 8191 steps. From -601 to 1 is 602 units, so cells lower
// than about 0.0735 would run out before the top, and the highest ground would be the part lost.
TEST(NavMeshSurface, ATallLevelKeepsItsHighGround) {
    // 600 units from the lowest collider to a platform: more height cells than Recast counts.
    NavStage stage;
    // Nobody walks down there; its only use is to stretch the level's height range downwards.
    stage.Box("pit floor", {0, -600.5f, 0}, {4, 1, 4});
    stage.Box("platform", {30, 0.5f, 0}, {10, 1, 10});
    Vector3 hit;
    EXPECT_TRUE(stage.surface.SamplePosition({30, 1, 0}, 0.5f, hit));
    EXPECT_NEAR(hit.y, 1.0f, 0.2f);
    // The ordinary ground, between the two extremes, has to survive as well.
    EXPECT_TRUE(stage.surface.SamplePosition({0, 0, 5}, 0.5f, hit));
}

} // namespace
} // namespace engine::nav_test
