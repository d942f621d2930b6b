// A level whose opponents are set up wrongly, built from the shipped templates in the game's
// own modules: each fault is named in the log as the level is shown, and the rest of the
// level plays on.
#include "app/BuildTable.h"
#include "app/Registration.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/opponents/Patrol.h"
#include "game/opponents/TurretsAI.h"
#include "packages/creatures/CreatureAgent.h"
#include "tests/engine/store/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// One step at 60 frames a second; the 180 steps below make three seconds of play.
constexpr float Frame = 1.0f / 60.0f;

// The player stands still at the origin; the level's soldiers, turret and creature around it.
constexpr const char* Scene = R"({
  "name": "GamePlay",
  "objects": [
    {"id": "controller", "name": "GameController", "tag": "GameController",
     "components": [{"type": "LevelManager", "PlayerMain": "player"}]},
    {"id": "player", "name": "CAR", "tag": "Player", "position": [0, 0.5, 0]},
    {"id": "level", "name": "Broken Level",
     "components": [{"type": "NavMeshSurface", "collectAll": true, "cellSize": 0.3}],
     "children": [
       {"id": "ground", "name": "Ground", "position": [0, -0.5, 0],
        "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
       {"id": "p1", "name": "P1", "position": [30, 0, 30]},
       {"id": "p2", "name": "P2", "position": [-30, 0, 30]},
       {"id": "lost", "template": "Soldier", "name": "Lost Soldier", "position": [25, 0, 25],
        "overrides": {"soldier": {"components": [{"type": "Patrol", "points": [null, "p1"], "health": -5}]}}},
       {"id": "fine", "template": "Soldier", "name": "Fine Soldier", "position": [-25, 0, 25],
        "overrides": {"soldier": {"components": [{"type": "Patrol", "points": ["p2", "p1"]}]}}},
       {"id": "headless", "name": "Headless Turret", "tag": "Turret", "position": [0, 0, -20],
        "components": [{"type": "TurretsAI", "missile": "Missile", "missileSP": "headless", "tarPos": "player"}]},
       {"id": "beast", "template": "Creature", "name": "Sick Beast", "position": [0, 0, 35],
        "overrides": {"creature": {"components": [{"type": "CreatureAgent", "currentHealth": -3, "sightRange": 5}]}}}
     ]}
  ]
})";

// Loads the scene above through the game's own build table and modules, with one entry pointed at
// a file in the scratch directory. The faults sit in separate objects, except for the Lost
// Soldier, which has two, so that one reported fault is shown not to end the checking of the same
// component.
TEST(BadSetUpSceneTest, EachFaultIsNamedAndTheLevelPlaysOn) {
    engine::test::ScratchDir dir;
    const std::filesystem::path content = IRONSHIFT_CONTENT_DIR;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the scene is loaded.
    std::ofstream(dir / "GamePlay.json") << Scene;
    app::ModuleSettings settings;
    std::string error;
    ASSERT_TRUE(app::BuildTable::Load(content / "scenes" / "build.json", settings.scenes, error)) << error;
    // Swaps the file for build index 4, the one LoadNow asks for; the other entries stay as they
    // were read.
    for (auto& entry : settings.scenes)
        if (entry.buildIndex == 4)
            entry.file = dir / "GamePlay.json";
    // Declared before the store, which is given the address of this world's log and so must be
    // destroyed first.
    engine::World world;
    engine::SettingsStore store({dir / "settings.json", &world.Log()});
    settings.store = &store;
    settings.contentDir = content;
    settings.dataDir = dir.Path();
    settings.recordServices = true;
    app::Modules modules;
    ASSERT_TRUE(app::RegisterModules(world, settings, modules, error)) << error;
    ASSERT_TRUE(modules.scenes->LoadNow(4, error)) << error;

    const engine::Logger& log = world.Log();
    EXPECT_TRUE(log.Contains("Patrol on 'Lost Soldier': points[0] names no object"));
    EXPECT_TRUE(log.Contains("Patrol on 'Lost Soldier': health must be 0 or more, got -5"));
    EXPECT_TRUE(log.Contains("TurretsAI on 'Headless Turret': has no head"));
    EXPECT_TRUE(log.Contains("CreatureAgent on 'Sick Beast': currentHealth must be 0 or more, got -3"));

    Patrol* lost = world.FindAnyByName("Lost Soldier")->GetComponent<Patrol>();
    Patrol* fine = world.FindAnyByName("Fine Soldier")->GetComponent<Patrol>();
    // Copies of the starting positions, taken before any frame runs, to measure the distance
    // walked.
    const engine::Vector3 fineStart = fine->GetTransform().Position();
    const engine::Vector3 lostStart = lost->GetTransform().Position();
    for (int i = 0; i < 180; ++i)
        world.Frame(Frame);
    // Both soldiers walk their routes (the faulty one on what is left of it) and the
    // headless turret stays quiet; nothing stopped.
    EXPECT_GT(engine::Vector3::Distance(fine->GetTransform().Position(), fineStart), 3.0f);
    // The faulty route is [null, p1]. From (25, 0, 25) to p1 at (30, 0, 30) is about 7 units, so
    // dropping the null point still leaves room to walk more than 3.
    EXPECT_GT(engine::Vector3::Distance(lost->GetTransform().Position(), lostStart), 3.0f);
    // The refused -5 is not kept or clamped to 0: the soldier has 100, as does the creature that
    // was given -3.
    EXPECT_EQ(lost->health, 100);
    EXPECT_EQ(world.FindAnyByName("Sick Beast")->GetComponent<creatures::CreatureAgent>()->currentHealth,
              100);
    // The turret's missile is named "Missile", so finding no such object shows that no shot is in
    // the world.
    EXPECT_EQ(world.FindAnyByName("Missile"), nullptr);
    EXPECT_FALSE(log.Contains("stopped:"));
    // The scene goes first, while the modules that its components came from are still registered.
    world.UnloadScene();
    app::ReleaseModules();
}

} // namespace
