#include "game/missions/MissionCheck.h"

#include "game/missions/BombDiffusing.h"
#include "game/missions/BombPlanting.h"
#include "game/missions/LevelVehicle.h"
#include "game/missions/RemoveObject.h"
#include "tests/game/missions/MissionStage.h"

#include <gtest/gtest.h>

namespace missions_test {
namespace {

// Mission objects with references left out, hidden in their level when the scene loads: each
// is named in the log with its component and fields, and the level still starts.
TEST(MissionCheckTest, MissingReferencesAreNamedWhenTheSceneLoadsAndTheLevelStillRuns) {
    MissionStage s(1);
    engine::World& w = s.stage.world;
    // Tow points outside the level: a level with tow points and no jobs is refused outright.
    w.CreateObject("Lost Pick").AddComponent<TowPoint>();
    w.CreateObject("Lost Drop").AddComponent<TowPoint>().isDestination = true;
    w.CreateObject("Lost Bomb", s.root).AddComponent<BombDiffusing>();
    w.CreateObject("Lost Courier", s.root).AddComponent<BombPlanting>();
    w.CreateObject("Lost Vehicle", s.root).AddComponent<LevelVehicle>();
    engine::GameObject& rocks = w.CreateObject("Lost Rocks", s.root);
    rocks.AddComponent<RemoveObject>();
    engine::GameObject& person = w.CreateObject("Lost Person", s.root);
    person.SetTag("Person2");
    person.AddComponent<RemoveObject>();
    engine::GameObject& hook = s.Hidden("Lost Hook");
    hook.AddComponent<TowController>().DummyCars = {nullptr};
    w.CreateObject("Checks").AddComponent<MissionCheck>();

    for (const char* line :
         {"TowPoint on 'Lost Pick': missing scene reference 'DestinationPoint', 'Arrow', 'first child'",
          "TowPoint on 'Lost Drop': missing scene reference 'BoxCollider'",
          "BombDiffusing on 'Lost Bomb': missing scene reference 'des', 'taskComplete', 'first child'",
          "BombPlanting on 'Lost Courier': missing scene reference 'bombOnGround', 'bombInHands'",
          "RemoveObject on 'Lost Rocks': missing scene reference 'buttons[0]', 'buttons[1]'",
          "RemoveObject on 'Lost Person': missing scene reference 'buttons[0]', 'parent's child \"Arrow\"'",
          "TowController on 'Lost Hook': missing scene reference 'DummyCars[0]', 'DummyTruck', "
          "'OriginalTruck', "
          "'CraneOriginal', 'CraneTowed', 'Animator'"})
        EXPECT_TRUE(LogHas(w, line)) << line;

    s.Drive();
    EXPECT_TRUE(s.root->ActiveSelf());
    EXPECT_TRUE(s.stage.vehicle->ActiveSelf()) << "without its own vehicle the level keeps the truck";
    EXPECT_EQ(s.stage.CountEvents("LevelStarted_1"), 1);
    // The broken pick-up point stops where it needs what it lacks, and the level plays on.
    w.Find("Lost Pick")->GetComponent<TowPoint>()->OnTriggerEnter(*s.truckCollider);
    s.stage.Run(3.0);
    EXPECT_TRUE(s.stage.vehicle->ActiveSelf());
    EXPECT_EQ(s.stage.driver->Objectives, 1);
}

TEST(MissionCheckTest, ACompleteSceneLogsNothing) {
    MissionStage s(3);
    s.AddTowing(3);
    s.stage.world.CreateObject("Checks").AddComponent<MissionCheck>();
    s.Drive();
    EXPECT_FALSE(LogHas(s.stage.world, "missing scene reference"));
}

} // namespace
} // namespace missions_test
