#include "game/opponents/Patrol.h"

#include "tests/game/opponents/SoldierStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using opponents_test::SoldierStage;
using State = Patrol::State;

engine::Animator& AnimOf(Patrol& soldier) {
    return *soldier.Owner().GetComponent<engine::Animator>();
}

TEST(PatrolTest, StartsWalkingToTheFirstWaypoint) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    engine::GameObject& a = s.Object("A", {10, 0, 0});
    engine::GameObject& b = s.Object("B", {10, 0, 10});
    Patrol& soldier = s.Soldier({0, 0, 0}, [&](Patrol& p) { p.points = {&a, &b}; });
    s.Frames(1);
    EXPECT_EQ(soldier.AIState, State::Run);
    EXPECT_EQ(soldier.destPoint, 1);
    EXPECT_TRUE(AnimOf(soldier).GetBool("Walk"));
    EXPECT_FALSE(soldier.agent->autoBraking);
    EXPECT_EQ(soldier.agent->speed, 2.5f);
}

TEST(PatrolTest, ChasesNearerThanStartChaseDistanceAndAttacksInsideTheStoppingDistance) {
    SoldierStage s;
    s.Robot({0, 0, 14.9f});
    Patrol& soldier = s.Soldier({0, 0, 0});
    s.Frames(2);
    EXPECT_EQ(soldier.AIState, State::Chase);
    EXPECT_EQ(soldier.agent->speed, 5.0f);
    EXPECT_EQ(soldier.agent->stoppingDistance, 8.0f);
    EXPECT_TRUE(AnimOf(soldier).GetBool("Run"));
    EXPECT_FALSE(AnimOf(soldier).GetBool("Walk"));
    s.PlacePlayer({0, 0, 7.9f});
    s.Frames(1);
    EXPECT_EQ(soldier.AIState, State::Attack);
    EXPECT_TRUE(AnimOf(soldier).GetBool("Shoot"));
    EXPECT_FALSE(AnimOf(soldier).GetBool("Run"));
}

// Each row starts attacking, then moves the player to `distance`.
TEST(PatrolTest, AnAttackResumesTheChaseOnlyBeyondAttackRangePlusOne) {
    struct Row {
        float distance;
        State state;
    };
    for (const Row row : {Row{7.5f, State::Attack}, Row{8.0f, State::Attack}, Row{8.5f, State::Attack},
                          Row{9.0f, State::Attack}, Row{9.01f, State::Chase}, Row{40.0f, State::Chase}}) {
        SCOPED_TRACE(row.distance);
        SoldierStage s;
        s.Robot({0, 0, 10});
        Patrol& soldier = s.Soldier({0, 0, 0});
        s.Frames(2);
        s.PlacePlayer({0, 0, 5});
        s.Frames(1);
        ASSERT_EQ(soldier.AIState, State::Attack);
        s.PlacePlayer({0, 0, row.distance});
        s.Frames(1);
        EXPECT_EQ(soldier.AIState, row.state);
        EXPECT_EQ(AnimOf(soldier).GetBool("Shoot"), row.state == State::Attack);
    }
}

TEST(PatrolTest, AChaseTestsLoseDistanceBeforeTheAttackDistance) {
    SoldierStage s;
    s.Robot({0, 0, 10});
    Patrol& soldier = s.Soldier({0, 0, 0}, [](Patrol& p) {
        p.LoseDistance = 5; // nearer than the attack distance: losing wins
        p.StartChaseDistance = 15;
    });
    s.Frames(2);
    ASSERT_EQ(soldier.AIState, State::Chase);
    s.PlacePlayer({0, 0, 6});
    s.Frames(1);
    EXPECT_EQ(soldier.AIState, State::Run);
    EXPECT_EQ(soldier.agent->stoppingDistance, 0.0f);
}

TEST(PatrolTest, OnlyARangeSoldierShootsInRangeAndTheGunKeepsItsRate) {
    for (const bool ranged : {false, true}) {
        SCOPED_TRACE(ranged);
        SoldierStage s;
        s.Robot({0, 0, 10});
        Patrol& soldier = s.Soldier({0, 0, 0});
        engine::ParticleSystem* muzzle = nullptr;
        if (ranged)
            muzzle = s.Arm(soldier).MuzzleFlash.Get();
        else
            soldier.enemytype = Patrol::EnemyType::Melee;
        s.Frames(2);
        s.PlacePlayer({3, 0, 4});
        s.Frames(50); // 1 s of attack
        EXPECT_EQ(soldier.AIState, State::Attack);
        if (ranged) {
            GunScript& gun = *soldier.Owner().GetComponent<GunScript>();
            EXPECT_TRUE(player_test::Near(gun.fwd, {3, 2, 4}, 1e-4f));
            EXPECT_TRUE(
                player_test::Near(soldier.GetTransform().Forward(), Vector3{3, 0, 4}.Normalized(), 1e-3f));
            EXPECT_TRUE(muzzle->IsPlaying());
        }
    }
}

TEST(PatrolTest, TwentyBlowsLeaveNothingStandingAndTheTwentyFirstKills) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    Patrol& soldier = s.Soldier({0, 0, 2});
    s.Frames(1);
    for (int i = 0; i < 20; ++i)
        s.Punch(soldier);
    EXPECT_EQ(soldier.health, 0);
    EXPECT_FALSE(soldier.isDead);
    EXPECT_TRUE(AnimOf(soldier).GetBool("hit"));
    EXPECT_TRUE(s.punchEffect->ActiveSelf());
    EXPECT_FALSE(s.punch->GetComponent<engine::SphereCollider>()->Enabled()) << "one blow lands once";
    s.Frames(26);
    EXPECT_FALSE(AnimOf(soldier).GetBool("hit")) << "the flinch ends 0.5 s after the blow";
    EXPECT_EQ(s.driver->Objectives, 2);
    s.Punch(soldier);
    EXPECT_TRUE(soldier.isDead);
    EXPECT_EQ(soldier.health, -100);
    EXPECT_EQ(s.driver->Objectives, 1);
}

TEST(PatrolTest, AKickShowsTheKickEffect) {
    SoldierStage s;
    CombatCharacterController& robot = s.Robot({0, 0, 100});
    Patrol& soldier = s.Soldier({0, 0, 2});
    s.Frames(1);
    robot.IsKick = true;
    s.Punch(soldier);
    EXPECT_TRUE(s.kickEffect->ActiveSelf());
    EXPECT_FALSE(s.punchEffect->ActiveSelf());
}

TEST(PatrolTest, AHeadHitKillsAtAHundredAndTheDeathIsCountedOnce) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    Patrol& soldier = s.Soldier({0, 0, 2});
    engine::GameObject& object = soldier.Owner();
    s.Frames(1);
    auto& volume = *s.punch->GetComponent<engine::SphereCollider>();
    s.HeadHit(soldier, volume);
    EXPECT_TRUE(soldier.isDead);
    EXPECT_EQ(soldier.health, 0);
    EXPECT_EQ(s.driver->Objectives, 1);
    EXPECT_EQ(object.GetComponent<minimap::MinimapMarker>(), nullptr) << "the marker goes at once";
    EXPECT_FALSE(object.GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_EQ(AnimOf(soldier).CurrentState(), "Death");
    EXPECT_TRUE(s.deathSound->GetComponent<engine::AudioSource>()->IsPlaying());
    s.HeadHit(soldier, volume); // a second blow in the same frame
    soldier.OnHit();
    EXPECT_EQ(s.driver->Objectives, 1) << "one death, counted once";
    EXPECT_EQ(soldier.health, 0);
    s.Frames(1);
    EXPECT_EQ(object.GetComponent<Patrol>(), nullptr) << "the controller goes at the end of the frame";
    object.FindChild("Head")->GetComponent<GotHit>()->OnTriggerEnter(volume);
    EXPECT_EQ(s.driver->Objectives, 1);
    s.Seconds(4.8f);
    EXPECT_NE(s.Find("Soldier"), nullptr) << "the body stays 5 s";
    s.Seconds(0.3f);
    EXPECT_EQ(s.Find("Soldier"), nullptr);
}

TEST(PatrolTest, HitVolumesOfCreaturesAndOtherTriggersNeverHurtASoldier) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    Patrol& soldier = s.Soldier({0, 0, 2});
    s.Frames(1);
    engine::GameObject& creature = s.Object("Creature");
    creature.SetTag("Enemy");
    engine::GameObject& claw = s.Object("Claw", {}, &creature);
    claw.SetTag("Hitbox");
    auto& clawVolume = claw.AddComponent<engine::SphereCollider>();
    clawVolume.SetIsTrigger(true);
    engine::GameObject& other = s.Object("Zone");
    auto& zone = other.AddComponent<engine::SphereCollider>();
    zone.SetIsTrigger(true);
    soldier.OnTriggerEnter(clawVolume);
    soldier.OnTriggerEnter(zone);
    s.HeadHit(soldier, clawVolume);
    EXPECT_EQ(soldier.health, 100);
    EXPECT_TRUE(clawVolume.Enabled());
}

TEST(PatrolTest, BadSetUpIsNamedAndTheSoldierStillPlays) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    engine::GameObject& a = s.Object("A", {10, 0, 0});
    Patrol& soldier = s.Soldier({0, 0, 0}, [&](Patrol& p) {
        p.points = {nullptr, &a};
        p.health = -20;
    });
    EXPECT_TRUE(s.world.Log().Contains("Patrol on 'Soldier': points[0] names no object"));
    EXPECT_TRUE(s.world.Log().Contains("Patrol on 'Soldier': health must be 0 or more, got -20"));
    EXPECT_EQ(soldier.points.size(), 1u);
    EXPECT_EQ(soldier.health, 100);
    s.Frames(2);
    EXPECT_EQ(soldier.AIState, State::Run);
    EXPECT_EQ(soldier.destPoint, 0);
}

TEST(PatrolTest, WithoutAPlayerNothingHappens) {
    SoldierStage s;
    Patrol& soldier = s.Soldier({0, 0, 0});
    s.Frames(3);
    EXPECT_EQ(soldier.AIState, State::Idle);
}

} // namespace
