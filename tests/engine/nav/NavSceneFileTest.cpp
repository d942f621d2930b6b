/*
 * Loads a small level from JSON text and checks that its navigation components carry the fields
 * written there and work once the world runs. The text goes from Level through SceneStage::Load
 * into SceneFile, which builds the objects and then enters them into the world, where the test
 * finds them by name. The other test feeds in a value of the wrong type and reads the error text
 * instead.
 */
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/SceneFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

struct SceneStage {
    World world;
    SceneStage() {
        world.AddSystem(std::make_unique<PhysicsSystem>(world));
        world.AddSystem(std::make_unique<NavigationSystem>());
        // Registration has to come before Load, because the file names its components by strings
        // such as "NavMeshSurface".
        RegisterPhysicsTypes(world);
        RegisterNavTypes(world);
    }
    bool Load(const std::string& text, std::string& error) {
        auto scene = SceneFile::FromText(world, text, "level.json", error);
        std::vector<std::unique_ptr<GameObject>> roots;
        // A failure to parse or build returns before Enter, and the unique_ptrs free whatever
        // roots were made, so no root of a broken level is entered.
        if (!scene || !scene->Build(world, roots, error))
            return false;
        SceneFile::Enter(world, std::move(roots));
        return true;
    }
};

// agentFields is spliced in right after the agent's type, so it must be empty or begin with a
// comma. The ground is 1 thick and centred at y = -0.5, which puts its top at y = 0, where the
// soldier stands.
std::string Level(const std::string& agentFields) {
    return R"({"name": "Level", "objects": [
      {"id": "level", "name": "Level 1",
       "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "cellSize": 0.25, "maxAgents": 8}],
       "children": [
         {"id": "ground", "name": "Ground", "position": [0, -0.5, 0],
          "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
         {"id": "soldier", "name": "Soldier", "position": [-5, 0, 0],
          "components": [{"type": "NavMeshAgent")" +
           agentFields + R"(}]}
       ]}
    ]})";
}

TEST(NavSceneFile, SurfaceAndAgentComeFromTheFileWithTheirFields) {
    SceneStage stage;
    std::string error;
    ASSERT_TRUE(stage.Load(
        Level(R"(, "speed": 2.5, "stoppingDistance": 1, "autoBraking": false, "angularSpeed": 240)"), error))
        << error;
    GameObject* soldier = stage.world.Find("Soldier");
    ASSERT_NE(soldier, nullptr);
    auto* agent = soldier->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed, 2.5f);
    EXPECT_EQ(agent->stoppingDistance, 1.0f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_EQ(agent->angularSpeed, 240.0f);
    auto* surface = stage.world.Find("Level 1")->GetComponent<NavMeshSurface>();
    EXPECT_EQ(surface->agentRadius, 0.4f);
    EXPECT_EQ(surface->maxAgents, 8);
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    // From x = -5 to 1 short of x = 5 is 9 units, or 3.6 s at speed 2.5. That is 216 frames, so
    // the limit of 300 leaves some for speeding up and slowing down.
    for (int i = 0; i < 300 && agent->HasPath(); ++i)
        stage.world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(soldier->GetTransform().Position().x, 4.0f, 0.8f);
}

TEST(NavSceneFile, AWrongFieldIsNamed) {
    SceneStage stage;
    std::string error;
    EXPECT_FALSE(stage.Load(Level(R"(, "speed": "fast")"), error));
    EXPECT_THAT(error, testing::HasSubstr("level.json"));
    EXPECT_THAT(error, testing::HasSubstr("speed"));
}

} // namespace
} // namespace engine
