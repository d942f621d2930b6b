// The player's weapons and the damage every player attack deals, against soldiers, turrets
// and creatures on a cut-down gameplay stage.
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/opponents/TurretsAI.h"
#include "game/player/BikeController.h"
#include "game/player/OnParticleBulletCollision.h"
#include "game/player/OnPowerTrigger.h"
#include "game/player/WeaponScript.h"
#include "packages/creatures/CreatureAgent.h"
#include "tests/game/opponents/SoldierStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using opponents_test::SoldierStage;

// Adds an armed robot to the soldier stage. The four pointers stay null until Gun() has run, so a
// test calls it before touching the camera, the crosshair or the particles.
struct WeaponStage : SoldierStage {
    engine::Camera* camera = nullptr;
    engine::GameObject* crossHair = nullptr;
    engine::ParticleSystem* bullet = nullptr;
    engine::ParticleSystem* water = nullptr;

    // The robot at the origin facing +Z with its gun, a camera 6 behind it, the crosshair.
    WeaponScript& Gun() {
        // This comes first because the parts built below are attached through the stage's robot
        // pointer.
        Robot({0, 0, 0});
        engine::GameObject& view = Object("Camera", {0, 2.5f, -6});
        view.SetTag("MainCamera");
        camera = &view.AddComponent<engine::Camera>();
        crossHair = &Object("CrossHair");
        crossHair->AddComponent<engine::RectLayout>();
        auto emitter = world.CreateDetached("Emitter");
        emitter->GetTransform().SetLocalPosition({0, 2.5f, 0.8f});
        auto gunObject = world.CreateDetached("Gun");
        gunObject->GetTransform().SetLocalPosition({0.8f, 2, 0.5f});
        // The pointer is taken while the gun is still detached. Handing the object to the robot
        // later moves its ownership and not the object itself, so the pointer stays good; the
        // water jet relies on the same.
        bullet = &Particles(*gunObject);
        auto jet = world.CreateDetached("Water");
        water = &Particles(*jet);
        jet->AddComponent<engine::AudioSource>().playOnAwake = false;
        engine::GameObject& emitterObject = robot->AddChild(std::move(emitter));
        robot->AddChild(std::move(gunObject));
        robot->AddChild(std::move(jet));
        robot->AddComponent<engine::AudioSource>().playOnAwake = false;
        WeaponScript& gun = robot->AddComponent<WeaponScript>();
        // The references are filled in before a test runs its first frame, which is when the gun
        // starts to look for targets and place the crosshair.
        gun.RayCastEmmitPoint = &emitterObject;
        gun.FireSound = &clip;
        gun.Bullet = bullet;
        gun.Water = water;
        gun.MyCamera = camera;
        gun.CrossHair = crossHair;
        return gun;
    }
    // Where the crosshair waits without a lock: (960, 648) on a 1920 x 1080 screen, the middle
    // across and 60 percent of the height.
    Vector3 Rest() const { return {1920 * 0.5f, 1080 * 0.6f, 0}; }
};

// One frame without a soldier shows the resting crosshair, and one frame with a soldier is enough
// for the lock. The crosshair then sits on the screen projection of a point 2 above the soldier's
// origin, here (1, 2, 20).
TEST(WeaponScriptTest, LocksOnALivingSoldierAheadAndTheCrosshairFollowsIt) {
    WeaponStage s;
    WeaponScript& gun = s.Gun();
    s.Frames(1);
    EXPECT_EQ(gun.Enemy, nullptr);
    EXPECT_TRUE(player_test::Near(gun.CrossHairPosition(), s.Rest(), 1e-3f));
    Patrol& soldier = s.Soldier({1, 0, 20});
    s.Frames(1);
    EXPECT_EQ(gun.Enemy.Get(), &soldier.Owner());
    const Vector3 expected = s.camera->WorldToScreenPoint(Vector3{1, 2, 20});
    EXPECT_TRUE(player_test::Near(gun.CrossHairPosition(), expected, 1e-3f));
    const engine::Vector2 placed = s.crossHair->GetComponent<engine::RectLayout>()->anchoredPosition;
    EXPECT_NEAR(placed.x, expected.x, 1e-2f); // a 1920 x 1080 screen: canvas and screen pixels agree
    // The camera looks along +Z from x = 0, so going from x = 1 to x = -2 carries the soldier from
    // the right half of the screen to the left.
    soldier.GetTransform().SetPosition({-2, 0, 20});
    s.Frames(1);
    EXPECT_LT(gun.CrossHairPosition().x, expected.x) << "the marker moves with the soldier";
}

// A lock has to end with the soldier even though its body remains in front of the gun. The extra
// frames at the end make sure the sweep does not pick the same body up again.
TEST(WeaponScriptTest, TheLockEndsWithTheOpponentsLife) {
    WeaponStage s;
    WeaponScript& gun = s.Gun();
    Patrol& soldier = s.Soldier({0, 0, 20});
    s.Frames(1);
    ASSERT_TRUE(gun.Enemy);
    soldier.OnHit();
    s.Frames(1);
    EXPECT_EQ(gun.Enemy, nullptr);
    EXPECT_TRUE(player_test::Near(gun.CrossHairPosition(), s.Rest(), 1e-3f));
    s.Frames(3); // the body stays in the sweep, without its controller
    EXPECT_EQ(gun.Enemy, nullptr);
}

// The camera turns while the robot's sweep stays on the soldier: the lock ends only when the
// marker leaves the screen at a side.
TEST(WeaponScriptTest, TheLockIsLostAtTheScreensSidesOnly) {
    struct Row {
        const char* what;
        Vector3 cameraAngles;
        bool kept;
    };
    // A positive yaw turns the camera to the right, so at 60 degrees the soldier slides off the
    // left edge. A negative pitch looks up and leaves the soldier below the view, where the lock
    // holds.
    for (const Row row : {Row{"ahead", {0, 0, 0}, true}, Row{"soldier off to the left", {0, 60, 0}, false},
                          Row{"soldier off to the right", {0, -60, 0}, false},
                          Row{"soldier below the view", {-50, 0, 0}, true},
                          Row{"soldier above the view", {50, 0, 0}, true}}) {
        SCOPED_TRACE(row.what);
        WeaponStage s;
        WeaponScript& gun = s.Gun();
        s.Soldier({0, 0, 20});
        // The camera is an object of its own and not a child of the robot, so turning it does not
        // turn the sweep that finds soldiers.
        s.camera->GetTransform().SetEulerAngles(row.cameraAngles);
        s.Frames(2);
        EXPECT_EQ(static_cast<bool>(gun.Enemy), row.kept);
        if (!row.kept) {
            EXPECT_TRUE(player_test::Near(gun.CrossHairPosition(), s.Rest(), 1e-3f));
        }
    }
}

// Fifteen shots a second means one every 0.067 s, while a frame lasts 0.02 s. If each shot waits
// for the next whole frame, the gap becomes 4 frames or 0.08 s, which gives about 12 shots; a gun
// that makes up the lost time reaches 15. The bounds accept both.
TEST(WeaponScriptTest, HoldingFireShootsAtMostFifteenTimesASecondAndOncePerFrame) {
    WeaponStage s;
    WeaponScript& gun = s.Gun();
    s.Frames(1);
    gun.StartShooting(true);
    int shots = 0;
    float last = gun.NextTime();
    for (int frame = 0; frame < 50; ++frame) { // 1 s
        s.Frames(1);
        // NextTime moves on when a shot is fired, so a changed value stands for a shot. Comparing
        // once per frame is what ties the count to frames.
        if (gun.NextTime() != last)
            ++shots;
        last = gun.NextTime();
    }
    EXPECT_GE(shots, 12);
    EXPECT_LE(shots, 15);
    // Ten frames are 0.2 s, about three shot intervals, so a gun that went on firing after the
    // release would have moved NextTime.
    gun.StartShooting(false);
    s.Frames(10);
    EXPECT_EQ(gun.NextTime(), last);
}

TEST(WeaponScriptTest, ShotsAimAtTheLockOrAlongTheCamera) {
    WeaponStage s;
    WeaponScript& gun = s.Gun();
    gun.StartShooting(true);
    s.camera->GetTransform().SetEulerAngles({0, 90, 0}); // looking along +X
    s.Frames(2);
    // With no lock the shot follows the camera's forward direction plus a small fixed offset in
    // world axes: (1, 0, 0) + (-0.1, 0.1, 0) is (0.9, 0.1, 0), about (0.994, 0.110, 0) once
    // normalised. Looking along +X, the offset shortens the forward part and does not swing the
    // shot sideways.
    const Vector3 along = (Vector3{1, 0, 0} + Vector3{0, 0.1f, 0} + Vector3{-0.1f, 0, 0}).Normalized();
    EXPECT_TRUE(player_test::Near(s.bullet->GetTransform().Forward(), along, 1e-3f));
    s.camera->GetTransform().SetEulerAngles({0, 0, 0});
    Patrol& soldier = s.Soldier({0, 0, 20});
    // Six frames are 0.12 s, longer than one shot interval of 0.067 s, so at least one shot is
    // fired after the lock and turns the gun.
    s.Frames(6);
    ASSERT_EQ(gun.Enemy.Get(), &soldier.Owner());
    const Vector3 muzzle = s.bullet->GetTransform().Position();
    // The aim runs from the gun's own position, not the camera's, to the same point 2 above the
    // soldier that the crosshair marks.
    EXPECT_TRUE(player_test::Near(s.bullet->GetTransform().Forward(),
                                  (Vector3{0, 2, 20} - muzzle).Normalized(), 1e-3f));
}

// The jet follows the button: one frame after the press it plays, and one frame after the release
// it has stopped.
TEST(WeaponScriptTest, Fire3RunsTheWaterJetWhileHeld) {
    WeaponStage s;
    s.Gun();
    s.Frames(1);
    s.axes.SetButton("test", "Fire3", true);
    s.Frames(1);
    EXPECT_TRUE(s.water->IsPlaying());
    s.axes.SetButton("test", "Fire3", false);
    s.Frames(1);
    EXPECT_FALSE(s.water->IsPlaying());
}

// A modal panel takes the press but not the release. If the release were blocked too, a jet
// already running when the panel opens could not be stopped while the panel is up.
TEST(WeaponScriptTest, AWaterPressBehindAPanelStartsNoJet) {
    WeaponStage s;
    auto& ui = s.world.AddSystem(std::make_unique<engine::UiSystem>());
    s.Gun();
    s.Frames(1);
    engine::GameObject& pause = s.Object("Pause Panel");
    ui.AddModal(pause);
    s.axes.SetButton("test", "Fire3", true);
    s.Frames(2);
    EXPECT_FALSE(s.water->IsPlaying()) << "the press went to the panel";
    // The button is let go and a frame is run before the next press, so that the second SetButton
    // is a new press and not the old one still held.
    s.axes.SetButton("test", "Fire3", false);
    ui.RemoveModal(pause);
    s.Frames(1);
    s.axes.SetButton("test", "Fire3", true);
    s.Frames(1);
    EXPECT_TRUE(s.water->IsPlaying()) << "the panel gone, a new press works";
    ui.AddModal(pause);
    s.axes.SetButton("test", "Fire3", false);
    s.Frames(1);
    EXPECT_FALSE(s.water->IsPlaying()) << "a release stops it even behind a panel";
}

// One particle hit of `damage` on each kind of target.
TEST(OnParticleBulletCollisionTest, EachTagTakesTheHitItsOwnWay) {
    struct Row {
        const char* what;
        int damage;
        std::function<float(SoldierStage&, engine::GameObject*&)> make; // returns the starting value
        float after;
        int counted;
    };
    // Builds the maker for a soldier row. The inner function holds its own copy of the health, so
    // it can be called from the table long after soldierAt has returned.
    const auto soldierAt = [](int health) {
        return [health](SoldierStage& s, engine::GameObject*& target) {
            Patrol& p = s.Soldier({0, 0, 30}, [health](Patrol& q) { q.health = health; });
            target = &p.Owner();
            return static_cast<float>(health);
        };
    };
    // A soldier loses the dealer's damage, so 6 - 5 leaves 1 and nothing is counted. A soldier
    // already at 0 gets neither the hit nor the heavy one, which keeps its defeat from counting
    // again. A turret loses a fixed 5, so 20 becomes 15 even with a damage of 50. The decoy has
    // the tag alone, and the hit must cope with the absent component.
    const Row rows[] = {
        // 3 - 5 = -2, then the one heavy hit of 100 that kills it.
        {"soldier at 3, hit by 5: dies through one heavy hit", 5, soldierAt(3), -102, 1},
        {"soldier at 6, hit by 5", 5, soldierAt(6), 1, 0},
        {"soldier already at 0 takes nothing", 5, soldierAt(0), 0, 0},
        {"turret takes 5 whatever the damage", 50,
         [](SoldierStage& s, engine::GameObject*& target) {
             target = &s.Object("Turret");
             target->SetTag("Turret");
             target->AddComponent<TurretsAI>().health = 20;
             return 20.0f;
         },
         15, 0},
        {"a tagged object without its component is left alone", 5,
         [](SoldierStage& s, engine::GameObject*& target) {
             target = &s.Object("Decoy");
             target->SetTag("PatrolAi");
             return 0.0f;
         },
         0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SoldierStage s;
        s.Robot({0, 0, 100});
        engine::GameObject* target = nullptr;
        row.make(s, target);
        engine::GameObject& gun = s.Object("Gun");
        gun.AddComponent<engine::ParticleSystem>();
        auto& dealer = gun.AddComponent<OnParticleBulletCollision>();
        dealer.damage = row.damage;
        s.Frames(1);
        dealer.OnParticleCollision(*target);
        // The component found on the target decides which health is compared. The decoy has
        // neither, so for it only the objective count is checked.
        if (auto* p = target->GetComponent<Patrol>()) {
            EXPECT_EQ(p->health, static_cast<int>(row.after));
        }
        if (auto* t = target->GetComponent<TurretsAI>()) {
            EXPECT_EQ(t->health, row.after);
        }
        // The stage starts with 2 objectives left, and a counted defeat takes one away.
        EXPECT_EQ(s.driver->Objectives, 2 - row.counted);
        if (row.counted == 1) {
            dealer.OnParticleCollision(*target); // further hits change nothing once dead
            EXPECT_EQ(s.driver->Objectives, 1);
        }
    }
}

// The hit goes through PlayerHealth: 100 - 7 = 93. Regeneration is switched off so that no healing
// can blur the exact figure.
TEST(OnParticleBulletCollisionTest, APlayerFormTakesTheHitThroughItsHealth) {
    SoldierStage s;
    PlayerHealth& health = s.Player({0, 0, 0}, [](PlayerHealth& h) { h.healthRegen = 0; });
    engine::GameObject& gun = s.Object("SoldierGun");
    gun.AddComponent<engine::ParticleSystem>();
    auto& dealer = gun.AddComponent<OnParticleBulletCollision>();
    dealer.damage = 7;
    dealer.OnParticleCollision(health.Owner());
    EXPECT_EQ(health.currentHealth, 93.0f);
    engine::GameObject& bare = s.Object("Bare");
    bare.SetTag("Player");
    dealer.OnParticleCollision(bare); // no PlayerHealth: nothing
    // The hit object's side of the report deals nothing.
    engine::GameObject& target = s.Object("Target");
    // Unlike the gun, this object has no ParticleSystem. The component on it receives the same
    // call, and the player's health stays at 93.
    auto& onTarget = target.AddComponent<OnParticleBulletCollision>();
    onTarget.OnParticleCollision(health.Owner());
    EXPECT_EQ(health.currentHealth, 93.0f);
}

// With power set, the object lives for lifeTime seconds. The checks at 0.9 s and 1.1 s lie on
// either side of the 1 s limit, with room for the length of a frame.
TEST(OnParticleBulletCollisionTest, APowerEffectRemovesItselfAfterItsLifeTime) {
    SoldierStage s;
    engine::GameObject& blast = s.Object("Blast");
    auto& dealer = blast.AddComponent<OnParticleBulletCollision>();
    dealer.power = true;
    dealer.lifeTime = 1;
    s.Seconds(0.9f);
    EXPECT_NE(s.Find("Blast"), nullptr);
    s.Seconds(0.2f);
    EXPECT_EQ(s.Find("Blast"), nullptr);
}

// A creature's defeat is counted by the hit that kills it, once, whatever deals it.
TEST(CreatureDefeatTest, CountedOnceByTheKillingHitAndNeverAfter) {
    SoldierStage s;
    s.Robot({0, 0, 100});
    engine::GameObject& beast = s.Object("Beast", {0, 0, 30});
    beast.SetTag("Enemy");
    auto& creature = beast.AddComponent<creatures::CreatureAgent>();
    // Two bullets of 5 take 12 down to 2, which is not yet a defeat. The blast's 5 then takes it
    // to -3, and the objective count drops from 2 to 1 at that moment.
    creature.currentHealth = 12;
    engine::GameObject& gun = s.Object("Gun");
    gun.AddComponent<engine::ParticleSystem>();
    auto& bullets = gun.AddComponent<OnParticleBulletCollision>();
    bullets.damage = 5;
    engine::GameObject& blast = s.Object("Blast");
    auto& power = blast.AddComponent<OnPowerTrigger>();
    power.damage = 5;
    auto& volume = beast.AddComponent<engine::SphereCollider>();
    bullets.OnParticleCollision(beast);
    bullets.OnParticleCollision(beast);
    EXPECT_EQ(creature.currentHealth, 2);
    EXPECT_FALSE(creature.isDead);
    EXPECT_EQ(s.driver->Objectives, 2);
    power.OnTriggerEnter(volume); // the killing hit
    EXPECT_TRUE(creature.isDead);
    EXPECT_EQ(creature.currentHealth, -3);
    EXPECT_EQ(s.driver->Objectives, 1);
    // Both dealers strike again through direct calls, which reach the creature even though its
    // collider is off by now. The creature's own dead state has to turn them away, or the
    // objective would be counted twice.
    bullets.OnParticleCollision(beast);
    power.OnTriggerEnter(volume);
    EXPECT_EQ(creature.currentHealth, -3) << "a dead creature takes no more hits";
    EXPECT_EQ(s.driver->Objectives, 1);
    EXPECT_FALSE(volume.Enabled()) << "nor is it a collider any more";
}

// The blast takes its full 30 from the soldier, 100 to 70, but a fixed 5 from the turret, 20 to
// 15. The player's collider goes through the same call and loses nothing. Direct calls spare the
// test from moving anything into the blast.
TEST(OnPowerTriggerTest, HurtsOpponentsButNeverThePlayer) {
    SoldierStage s;
    PlayerHealth& health = s.Player({0, 0, 50}, [](PlayerHealth& h) { h.healthRegen = 0; });
    Patrol& soldier = s.Soldier({0, 0, 0});
    engine::GameObject& tower = s.Object("Turret");
    tower.SetTag("Turret");
    auto& turret = tower.AddComponent<TurretsAI>();
    turret.health = 20;
    auto& towerVolume = tower.AddComponent<engine::BoxCollider>();
    engine::GameObject& blast = s.Object("Blast");
    auto& power = blast.AddComponent<OnPowerTrigger>();
    power.damage = 30;
    power.OnTriggerEnter(*soldier.Owner().GetComponent<engine::BoxCollider>());
    power.OnTriggerEnter(towerVolume);
    power.OnTriggerEnter(*health.Owner().GetComponent<engine::SphereCollider>());
    EXPECT_EQ(soldier.health, 70);
    EXPECT_EQ(turret.health, 15.0f);
    EXPECT_EQ(health.currentHealth, 100.0f);
}

// Adds a playable truck with its gun to the soldier stage. As with the robot's gun, the pointers
// are null until Truck() has run.
struct TruckGunStage : SoldierStage {
    engine::ParticleSystem* bullets = nullptr;
    engine::ParticleSystem* muzzle = nullptr;
    engine::GameObject* button = nullptr;

    BikeController& Truck() {
        auto truck = world.CreateDetached("CAR");
        truck->SetTag("Player");
        truck->AddComponent<engine::Rigidbody>().SetIsKinematic(true);
        truck->AddComponent<engine::SphereCollider>().SetRadius(1.0f);
        truck->AddComponent<PlayerHealth>();
        truck->AddComponent<engine::AudioSource>().playOnAwake = false;
        auto ray = world.CreateDetached("RayPos");
        ray->GetTransform().SetLocalPosition({0, 1, 0});
        auto gun = world.CreateDetached("TruckGun");
        gun->GetTransform().SetLocalPosition({0, 1.5f, 1});
        bullets = &Particles(*gun);
        auto flash = world.CreateDetached("TruckMuzzle");
        muzzle = &Particles(*flash);
        engine::GameObject& view = Object("TruckCamera", {0, 3, -8});
        button = &Object("TruckFireButton");
        // The button starts hidden, so finding it shown afterwards proves that the truck itself
        // turned it on.
        button->SetActive(false);
        auto& controller = truck->AddComponent<BikeController>();
        controller.bullets = {bullets};
        controller.muzzle = muzzle;
        controller.rayCastPos = &truck->AddChild(std::move(ray));
        truck->AddChild(std::move(gun));
        truck->AddChild(std::move(flash));
        controller.cam = &view.AddComponent<engine::Camera>();
        controller.fireSound = &clip;
        controller.fireButton = button;
        // The truck is wired completely while detached, because joining the world brings it to
        // life and shows the fire button at once. After this line the local pointer is empty, so
        // the truck is reached through the returned reference.
        engine::GameObject& placed = world.Adopt(std::move(truck));
        driver->PlayerMain = &placed;
        return *placed.GetComponent<BikeController>();
    }
};

// The ray takes the soldier from 12 to 2 within two frames, and the third frame brings it to 0 or
// below. The objective count drops once and stays at 1 while the body lies in the line of fire.
TEST(BikeControllerTest, TheRayWearsDownASoldierTaggedEnemyAndItsZeroStartsTheDeathOnce) {
    TruckGunStage s;
    BikeController& gun = s.Truck();
    EXPECT_TRUE(s.button->ActiveSelf()) << "its fire button shows with the truck";
    Patrol& soldier = s.Soldier({0, 0, 10}, [](Patrol& p) { p.health = 12; });
    // The tag is changed because the ray looks for this one; the next test keeps the soldier's
    // usual tag and sees no damage.
    soldier.Owner().SetTag("Enemy");
    s.Frames(1);
    gun.Fire(true);
    s.Frames(2);
    EXPECT_EQ(soldier.health, 2);
    EXPECT_EQ(s.driver->Objectives, 2);
    // The ray's 0 or below starts the death, which removes the controller at the end of that
    // frame: read it through a reference that knows when it is gone, the body stays.
    engine::GameObject& body = soldier.Owner();
    const engine::Ref<Patrol> controller(&soldier);
    s.Frames(1);
    EXPECT_FALSE(controller) << "the ray's 0 or below starts the death";
    EXPECT_EQ(body.GetComponent<Patrol>(), nullptr);
    EXPECT_EQ(s.driver->Objectives, 1);
    s.Frames(3);
    EXPECT_EQ(s.driver->Objectives, 1);
    // The firing flag is static and outlives this stage, so the trigger is let go before the test
    // ends.
    gun.Fire(false);
}

// The same set-up with the soldier's tag left as it is. Five frames of fire, more than killed the
// soldier above, leave its health at 100.
TEST(BikeControllerTest, TheRayPassesOverTheShippedSoldiersTaggedPatrolAi) {
    TruckGunStage s;
    BikeController& gun = s.Truck();
    Patrol& soldier = s.Soldier({0, 0, 10});
    s.Frames(1);
    gun.Fire(true);
    s.Frames(5);
    EXPECT_EQ(soldier.health, 100);
    gun.Fire(false);
}

// The wait of 0.2 s is longer than the 0.15 s between volleys, so at least one volley has started
// both particle systems. Hiding the truck hides the button at once, with no frame in between.
TEST(BikeControllerTest, VolleysEveryFifteenHundredthsWhileHeldAndTheButtonHidesWithTheTruck) {
    TruckGunStage s;
    BikeController& gun = s.Truck();
    s.Frames(1);
    EXPECT_FALSE(s.bullets->IsPlaying());
    gun.Fire(true);
    EXPECT_TRUE(BikeController::shootFire);
    s.Seconds(0.2f);
    EXPECT_TRUE(s.bullets->IsPlaying());
    EXPECT_TRUE(s.muzzle->IsPlaying());
    gun.Fire(false);
    gun.Owner().SetActive(false);
    EXPECT_FALSE(s.button->ActiveSelf());
}

} // namespace
