#include "engine/core/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/TemplatePool.h"
#include "game/opponents/BulletScript.h"
#include "game/opponents/Missile.h"
#include "game/opponents/OpponentsTypes.h"
#include "tests/game/opponents/OpponentStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using opponents_test::OpponentStage;

struct ProjectileStage : OpponentStage {
    // A missile at `position` looking along `forward`, without gravity.
    Missile& Launch(Vector3 position, Vector3 forward, float speed = 1000.0f) {
        auto object = world.CreateDetached("Missile");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(engine::Quaternion::LookRotation(forward));
        object->AddComponent<engine::Rigidbody>().SetUseGravity(false);
        object->AddComponent<engine::SphereCollider>().SetRadius(0.3f);
        Missile& missile = object->AddComponent<Missile>();
        missile.speed = speed;
        missile.lifeTime = 3;
        missile.damage = 20;
        missile.collisionEffect = &effect;
        return *world.Adopt(std::move(object)).GetComponent<Missile>();
    }
    // An enemy bullet with a small trigger volume, not yet fired.
    BulletScript& Bullet(Vector3 position, float damage) {
        auto object = world.CreateDetached("Bullet");
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::Rigidbody>().SetUseGravity(false);
        auto& volume = object->AddComponent<engine::SphereCollider>();
        volume.SetRadius(0.2f);
        volume.SetIsTrigger(true);
        BulletScript& bullet = object->AddComponent<BulletScript>();
        bullet.Damage = damage;
        bullet.Explosive = &effect;
        return *world.Adopt(std::move(object)).GetComponent<BulletScript>();
    }
};

TEST(MissileTest, OneStepOfAccelerationAlongItsForward) {
    ProjectileStage s;
    s.Player({0, 0, 100});
    Missile& missile = s.Launch({0, 5, 0}, {1, 0, 0});
    s.Frames(3);
    const Vector3 velocity = missile.Owner().GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_TRUE(player_test::Near(velocity, {20, 0, 0}, 1e-3f)) << velocity;
}

TEST(MissileTest, AHitOnTheGroundBurstsAtTheGroundsOriginAndHurtsNoOne) {
    ProjectileStage s;
    PlayerHealth& health = s.Player({0, 0, 100});
    engine::GameObject& ground = s.Box("Ground", {30, -1, 7}, {200, 2, 200});
    (void)ground;
    s.Launch({0, 3, 0}, {0, -1, 0});
    s.Seconds(1);
    EXPECT_EQ(s.Count("Missile"), 0);
    engine::GameObject* boom = s.Find("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(player_test::Near(boom->GetTransform().Position(), {30, -1, 7}, 1e-4f));
    EXPECT_EQ(boom->GetTransform().Rotation(), engine::Quaternion::Identity());
    EXPECT_EQ(health.currentHealth, 100.0f);
    s.Seconds(2.1f);
    EXPECT_EQ(s.Count("Boom"), 0);
}

TEST(MissileTest, APlayerFormItRunsIntoTakesItsDamageOnce) {
    ProjectileStage s;
    PlayerHealth& health = s.Player({8, 0, 0}, [](PlayerHealth& h) { h.healthRegen = 0; });
    health.Owner().GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
    health.Owner().GetComponent<engine::Rigidbody>()->SetUseGravity(false);
    s.Launch({0, 0, 0}, {1, 0, 0});
    s.Seconds(1.5f);
    EXPECT_EQ(health.currentHealth, 80.0f);
    EXPECT_EQ(s.Count("Missile"), 0);
    EXPECT_EQ(s.Count("Boom"), 1);
}

TEST(MissileTest, RemovesItselfAfterItsLifeTime) {
    ProjectileStage s;
    s.Player({0, 0, 100});
    s.Launch({0, 50, 0}, {0, 1, 0}, 10);
    s.Seconds(2.9f);
    EXPECT_EQ(s.Count("Missile"), 1);
    s.Seconds(0.2f);
    EXPECT_EQ(s.Count("Missile"), 0);
}

// A missile copied from a template through the world's pool.
struct PooledStage : ProjectileStage {
    engine::TemplatePool& pool = world.AddSystem(std::make_unique<engine::TemplatePool>(world));
    engine::Template missile{"Missile", engine::Json::parse(R"({
      "id": "m", "name": "Missile",
      "components": [{"type": "Rigidbody", "mass": 5, "useGravity": false, "freezeRotation": true},
                     {"type": "CapsuleCollider", "radius": 0.25, "height": 1.4, "direction": 2},
                     {"type": "Missile", "speed": 1000, "lifeTime": 2, "damage": 20}]})"),
                             "missile.json"};

    PooledStage() {
        engine::RegisterPhysicsTypes(world);
        RegisterOpponentsTypes(world);
    }
    // The missile's place at each of `frames` frames after it was taken at `from` facing +x.
    std::vector<Vector3> Flight(engine::GameObject*& copy, Vector3 from, int frames) {
        copy = &pool.Take(missile, from, engine::Quaternion::LookRotation({1, 0, 0}));
        std::vector<Vector3> places;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            places.push_back(copy->GetTransform().Position() - from);
        }
        return places;
    }
};

TEST(MissileTest, AMissileTakenAgainFromThePoolFliesAsAFreshCopy) {
    PooledStage fresh;
    fresh.Player({0, 0, 100});
    engine::GameObject* first = nullptr;
    const std::vector<Vector3> freshFlight = fresh.Flight(first, {0, 5, 0}, 40);

    PooledStage reused;
    reused.Player({0, 0, 100});
    reused.Box("Wall", {12, 5, 0}, {1, 10, 10});
    engine::GameObject* used = nullptr;
    reused.Flight(used, {0, 5, 0}, 60); // into the wall, where it bursts
    ASSERT_FALSE(used->ActiveSelf());
    ASSERT_EQ(reused.pool.IdleCount(), 1u);
    engine::GameObject* again = nullptr;
    const std::vector<Vector3> secondFlight = reused.Flight(again, {0, 5, 30}, 40);
    EXPECT_EQ(again, used) << "the burst missile is reused";
    ASSERT_EQ(secondFlight.size(), freshFlight.size());
    for (std::size_t i = 0; i < freshFlight.size(); ++i)
        EXPECT_TRUE(player_test::Near(secondFlight[i], freshFlight[i], 1e-4f))
            << "frame " << i << ": " << secondFlight[i] << " against " << freshFlight[i];

    // Its life counts again from the second launch (0.8 s ago): 2 s, not what was left of
    // the first, which ran out 0.8 s after the second launch.
    reused.Seconds(1.1f);
    EXPECT_TRUE(again->ActiveSelf());
    reused.Seconds(0.2f);
    EXPECT_FALSE(again->ActiveSelf());
    EXPECT_EQ(reused.pool.CopyCount(), 1u);
}

TEST(BulletScriptTest, FireLaunchesInWorldAxesAndRemovesTheBulletTwoSecondsLater) {
    ProjectileStage s;
    s.Player({0, 0, 50});
    BulletScript& bullet = s.Bullet({0, 10, 0}, 5);
    bullet.EnemyTransform = {0, 1, 0};
    bullet.Fire();
    EXPECT_TRUE(player_test::Near(bullet.GetTransform().Forward(), Vector3{0, -10, 50}.Normalized(), 1e-4f));
    s.Frames(2);
    const Vector3 velocity = bullet.Owner().GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_TRUE(player_test::Near(velocity, {0, 5, 0}, 1e-3f)) << velocity;
    s.Seconds(1.9f);
    EXPECT_EQ(s.Count("Bullet"), 1);
    s.Seconds(0.2f);
    EXPECT_EQ(s.Count("Bullet"), 0);
}

// The bullet's own rule: only health strictly below 0 loses the level, and only when the
// hit has landed by then.
TEST(BulletScriptTest, LosesTheLevelOnlyWhenTheHitTakesHealthBelowZero) {
    struct Row {
        const char* what;
        float health;
        bool delayed;
        float expectHealth;
        bool lost;
    };
    for (const Row row : {Row{"5 to 0", 5, false, 0, false}, Row{"5 to -1", 4, false, -1, true},
                          Row{"delayed hit", 4, true, 4, false}}) {
        SCOPED_TRACE(row.what);
        ProjectileStage s;
        PlayerHealth& health = s.Player({0, 0, 0}, [&](PlayerHealth& h) {
            h.currentHealth = row.health;
            h.useHitDelay = row.delayed;
            h.healthRegen = 0;
        });
        BulletScript& bullet = s.Bullet({3, 0, 0}, 5);
        bullet.EnemyTransform = {-2, 0, 0};
        bullet.Fire();
        s.Seconds(0.5f);
        EXPECT_EQ(health.currentHealth, row.expectHealth);
        EXPECT_EQ(s.Lost(), row.lost);
        EXPECT_EQ(s.Count("Bullet"), 0);
        EXPECT_EQ(s.Count("Boom"), 1);
    }
}

TEST(BulletScriptTest, OtherTagsPassThrough) {
    ProjectileStage s;
    s.Player({0, 0, 50});
    s.Box("Crate", {3, 0, 0}, {1, 1, 1}).GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
    BulletScript& bullet = s.Bullet({0, 0, 0}, 5);
    bullet.EnemyTransform = {2, 0, 0};
    bullet.Fire();
    s.Seconds(1);
    EXPECT_EQ(s.Count("Bullet"), 1);
    EXPECT_EQ(s.Count("Boom"), 0);
}

} // namespace
