/*
 * Builds a turret in a simulated world, steps time by frames or seconds, and reads the outcome
 * from its public fields, the driver's Objectives and counts of spawned objects by name. Each test
 * places the player first, because Turret() takes the target from driver->PlayerMain while it
 * wires the parts. From then on the turret tracks the form the driver names, aims its head, fires
 * copies of the rocket template and, once its health is used up, is counted and hidden after a
 * delay. Expected values follow from the stage's numbers: squared range 400, delay 1 s and health
 * 10.
 */
#include "game/opponents/TurretsAI.h"

#include "engine/core/Quaternion.h"
#include "packages/effects/Spinner.h"
#include "packages/minimap/MinimapMarker.h"
#include "tests/game/opponents/OpponentStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using opponents_test::OpponentStage;

// A turret at the origin: base, head (with its spinner) and a muzzle 1 ahead of the head.
struct TurretStage : OpponentStage {
    // The turret keeps a pointer to this template, so it lives in the stage and not inside
    // Turret().
    engine::Template rocket{"Rocket", engine::Json::parse(R"({"id": "r", "name": "Rocket"})"), "rocket.json"};
    engine::GameObject* head = nullptr;
    effects::Spinner* spinner = nullptr;

    // Wires the whole tree while it is detached and runs setup last, so a test can override any
    // default before Adopt() brings the turret into the world. Setup problems are logged during
    // that call, so they can be checked without stepping a frame.
    TurretsAI& Turret(const std::function<void(TurretsAI&)>& setup = {}, bool withHead = true) {
        auto root = world.CreateDetached("Turret");
        root->SetTag("Turret");
        root->AddComponent<minimap::MinimapMarker>();
        TurretsAI& turret = root->AddComponent<TurretsAI>();
        auto base = world.CreateDetached("Base");
        if (withHead) {
            auto top = world.CreateDetached("Head");
            top->GetTransform().SetLocalPosition({0, 2, 0});
            spinner = &top->AddComponent<effects::Spinner>();
            auto muzzle = world.CreateDetached("Muzzle");
            muzzle->GetTransform().SetLocalPosition({0, 0, 1});
            // The raw pointer stays valid after the move below, since moving the owning pointer
            // does not move the object.
            turret.missileSP = muzzle.get();
            top->AddChild(std::move(muzzle));
            head = &base->AddChild(std::move(top));
        } else {
            // Without a head there is no muzzle either, so the base serves as the spawn point;
            // head and spinner stay null in the stage.
            turret.missileSP = &*base;
        }
        root->AddChild(std::move(base));
        turret.missile = &rocket;
        turret.explosion = &effect;
        // Compared with the squared distance, so 400 means 20 units.
        turret.rangeTurret = 400;
        turret.delayTime = 1;
        turret.health = 10;
        turret.tarPos = driver->PlayerMain;
        if (setup)
            setup(turret);
        return *world.Adopt(std::move(root)).GetComponent<TurretsAI>();
    }
};

TEST(TurretsAITest, EngagesInsideTheSquaredRangeOnlyAndSpinsOutside) {
    struct Row {
        float distance;
        bool fires;
    };
    // 19.9 gives 396.01 and fires, while 20 gives exactly 400 and does not, so the bound itself is
    // out of range.
    for (const Row row : {Row{19.9f, true}, Row{20.0f, false}, Row{30.0f, false}, Row{0.5f, true}}) {
        SCOPED_TRACE(row.distance);
        TurretStage s;
        s.Player({0, 0, row.distance});
        TurretsAI& turret = s.Turret();
        s.Frames(1);
        EXPECT_FLOAT_EQ(turret.range, row.distance * row.distance);
        EXPECT_EQ(s.Count("Rocket"), row.fires ? 1 : 0);
        EXPECT_EQ(s.spinner->Enabled(), !row.fires);
        // shootMissile means ready to fire: it drops with the shot and stays true while the player
        // is out of range.
        EXPECT_EQ(turret.shootMissile, !row.fires);
    }
}

TEST(TurretsAITest, TheHeadFacesThePlayerAndTheMissileLeavesTheMuzzleTurnedTheSameWay) {
    TurretStage s;
    // The player stands at head height, so the aim is level along +x and the muzzle's local (0, 0,
    // 1) lands at (1, 2, 0).
    s.Player({10, 2, 0});
    s.Turret();
    s.Frames(1);
    EXPECT_TRUE(player_test::Near(s.head->GetTransform().Forward(), {1, 0, 0}, 1e-4f));
    engine::GameObject* rocket = s.Find("Rocket");
    ASSERT_NE(rocket, nullptr);
    EXPECT_TRUE(player_test::Near(rocket->GetTransform().Position(), {1, 2, 0}, 1e-4f));
    EXPECT_TRUE(player_test::Near(rocket->GetTransform().Forward(), {1, 0, 0}, 1e-4f));
}

// The transformation swaps the player's form: the turret aims at the new one from the next
// frame; with no form left it stops for good.
TEST(TurretsAITest, FollowsThePlayersFormAcrossTheTransformationAndStopsWithoutOne) {
    TurretStage s;
    s.Player({10, 2, 0});
    TurretsAI& turret = s.Turret();
    s.Frames(1);
    engine::GameObject& robot = s.world.CreateObject("Robot");
    robot.GetTransform().SetPosition({0, 2, -10});
    s.driver->PlayerMain = &robot;
    s.Frames(1);
    EXPECT_EQ(turret.tarPos.Get(), &robot);
    EXPECT_TRUE(player_test::Near(s.head->GetTransform().Forward(), {0, 0, -1}, 1e-4f));
    s.driver->PlayerMain = nullptr;
    s.Frames(1);
    EXPECT_EQ(turret.tarPos.Get(), nullptr);
    s.driver->PlayerMain = &robot;
    s.Seconds(2);
    EXPECT_EQ(turret.tarPos.Get(), nullptr) << "an absent target is not taken up again";
}

TEST(TurretsAITest, WithoutATargetItNeverAimsOrFires) {
    TurretStage s;
    s.Player({0, 0, 5});
    TurretsAI& turret = s.Turret([](TurretsAI& t) { t.tarPos = nullptr; });
    s.Seconds(3);
    EXPECT_EQ(s.Count("Rocket"), 0);
    EXPECT_EQ(turret.range, 0.0f);
}

TEST(TurretsAITest, FiresOncePerDelayAndARearmOutOfRangeWaitsForThePlayer) {
    TurretStage s;
    s.Player({0, 0, 5});
    TurretsAI& turret = s.Turret();
    s.Seconds(0.5f);
    EXPECT_EQ(s.Count("Rocket"), 1);
    s.Seconds(0.6f); // re-armed at 1 s, fired again at once
    EXPECT_EQ(s.Count("Rocket"), 2);
    // 50 squared is 2500, out of range: the turret re-arms during these 3 s but holds the shot
    // until the player is back.
    s.driver->PlayerMain->GetTransform().SetPosition({0, 0, 50});
    s.Seconds(3);
    EXPECT_EQ(s.Count("Rocket"), 2);
    EXPECT_TRUE(turret.shootMissile);
    s.driver->PlayerMain->GetTransform().SetPosition({0, 0, 5});
    s.Frames(1);
    EXPECT_EQ(s.Count("Rocket"), 3);
}

TEST(TurretsAITest, DestroyedAtZeroCountedOnceOneSecondLaterThenHidden) {
    TurretStage s;
    s.Player({0, 0, 50});
    TurretsAI& turret = s.Turret();
    s.Frames(1);
    turret.Health(5);
    EXPECT_FALSE(turret.isDead);
    turret.Health(5); // exactly 0
    EXPECT_TRUE(turret.isDead);
    EXPECT_EQ(s.Count("Boom"), 1);
    turret.Health(5); // changes health only
    EXPECT_EQ(turret.health, -5.0f);
    EXPECT_EQ(s.Count("Boom"), 1);
    s.Seconds(0.9f);
    EXPECT_EQ(s.driver->Objectives, 2);
    EXPECT_TRUE(turret.Owner().ActiveSelf());
    s.Seconds(0.2f);
    EXPECT_EQ(s.driver->Objectives, 1);
    EXPECT_FALSE(turret.Owner().ActiveSelf());
    EXPECT_EQ(turret.Owner().GetComponent<minimap::MinimapMarker>(), nullptr);
    s.Seconds(3);
    EXPECT_EQ(s.driver->Objectives, 1);
    EXPECT_EQ(s.Count("Boom"), 0) << "the explosion goes after 3 s";
}

TEST(TurretsAITest, ADestroyedTurretStillTurnsButNeverFiresAgain) {
    TurretStage s;
    s.Player({0, 0, 5});
    // With a 0.2 s delay a live turret would fire again within the 0.5 s below, so the count of 1
    // shows that death stopped it.
    TurretsAI& turret = s.Turret([](TurretsAI& t) { t.delayTime = 0.2f; });
    s.Frames(1);
    turret.Health(100);
    s.driver->PlayerMain->GetTransform().SetPosition({5, 2, 0});
    s.Seconds(0.5f);
    EXPECT_EQ(s.Count("Rocket"), 1);
    EXPECT_TRUE(player_test::Near(s.head->GetTransform().Forward(), {1, 0, 0}, 1e-4f));
}

TEST(TurretsAITest, BadSetUpIsNamedAndTheTurretCanStillBeDestroyed) {
    TurretStage s;
    s.Player({0, 0, 5});
    TurretsAI& turret = s.Turret([](TurretsAI& t) { t.health = -3; }, false);
    EXPECT_TRUE(s.world.Log().Contains("TurretsAI on 'Turret': has no head"));
    EXPECT_TRUE(s.world.Log().Contains("TurretsAI on 'Turret': health must be 0 or more, got -3"));
    s.Seconds(1);
    EXPECT_EQ(s.Count("Rocket"), 0);
    turret.Health(100);
    s.Seconds(1.1f);
    EXPECT_EQ(s.driver->Objectives, 1);
}

} // namespace
