#include "game/player/WeaponScript.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "game/player/OpponentDamage.h"
#include "packages/touchinput/VirtualInput.h"

namespace {
constexpr float SweepRadius = 2.0f;  // world units
constexpr float SweepReach = 100.0f; // world units
constexpr const char* WaterButton = "Fire3";
const engine::Vector3 LockRaise{0.0f, 2.0f, 0.0f};     // aim and mark this far above a locked opponent
const engine::Vector3 FreeAimRaise{0.0f, 0.1f, 0.0f};  // unlocked shots: up a little...
const engine::Vector3 FreeAimShift{-0.1f, 0.0f, 0.0f}; // ...and a little to the world's left
const engine::Vector3 WaterRaise{0.0f, 0.2f, 0.0f};

// The opponent a hit stands for: the object of the body it hit, else the collider's own.
engine::GameObject* HitObject(const engine::RaycastHit& hit) {
    if (engine::Rigidbody* body = hit.rigidbody.Get())
        return &body->Owner();
    return hit.gameObject.Get();
}
} // namespace

void WeaponScript::Describe(engine::TypeBuilder<WeaponScript>& type) {
    type.Field("RayCastEmmitPoint", &WeaponScript::RayCastEmmitPoint)
        .Field("FireSound", &WeaponScript::FireSound)
        .Field("GunPlay", &WeaponScript::GunPlay)
        .Field("FireRate", &WeaponScript::FireRate)
        .Field("Bullet", &WeaponScript::Bullet)
        .Field("Water", &WeaponScript::Water)
        .Field("MyCamera", &WeaponScript::MyCamera)
        .Field("CrossHair", &WeaponScript::CrossHair)
        .Field("Enemy", &WeaponScript::Enemy);
    type.ReadOnly("NextTimeToFire", &WeaponScript::NextTime);
    type.ReadOnly("BulletFire", &WeaponScript::Firing);
    type.ReadOnly("crossHairPosition", &WeaponScript::CrossHairPosition);
    type.Operation("StartShooting", &WeaponScript::StartShooting);
    type.Operation("ThrowWater", &WeaponScript::ThrowWater);
    type.Operation("Shoot", &WeaponScript::Shoot);
}

void WeaponScript::Start() {
    GunPlay = Owner().GetComponent<engine::AudioSource>();
    GunPlay->clip = FireSound;
    RestCrossHair();
}

// The main camera, else the crosshair's camera.
engine::Camera& WeaponScript::AimCamera() const {
    engine::Ref<engine::Camera> main = engine::Camera::Main(GetWorld());
    return main ? *main : *MyCamera;
}

void WeaponScript::StartShooting(bool shootCondition) {
    BulletFire = shootCondition;
}

void WeaponScript::Update() {
    LockOn();
    if (const auto* input = GetWorld().GetSystem<touchinput::VirtualInput>()) {
        // Its key pressed while a panel (pause, result) is up belongs to the panel, as a
        // finger on the panel would: no jet starts behind it. A release always stops it.
        const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
        if (input->GetButtonDown(WaterButton) && !(ui && ui->ModalShown()))
            ThrowWater(true);
        if (input->GetButtonUp(WaterButton))
            ThrowWater(false);
    }
    Shoot();
}

void WeaponScript::LockOn() {
    const engine::Transform& emitter = RayCastEmmitPoint->GetTransform();
    const engine::PhysicsSystem* physics = engine::PhysicsSystem::Of(GetWorld());
    if (physics && physics->SphereCast(emitter.Position(), SweepRadius, emitter.Forward(), SweepReach,
                                       engine::PhysicsSystem::DefaultRaycastLayers, Hit)) {
        // A sweep that meets a wall or the ground keeps the lock; a dead opponent drops it.
        if (engine::GameObject* met = HitObject(Hit)) {
            const bool opponent =
                met->CompareTag("Enemy") || met->CompareTag("PatrolAi") || met->CompareTag("Turret");
            if (opponent)
                Enemy = IsLivingOpponent(*met) ? met : nullptr;
        }
    }
    if (engine::GameObject* locked = Enemy.Get()) {
        PlaceCrossHair(MyCamera->WorldToScreenPoint(locked->GetTransform().Position() + LockRaise));
        // A lock ends with its opponent's life, also when its controller has gone with it.
        if (!IsLivingOpponent(*locked)) {
            Enemy = nullptr;
            RestCrossHair();
        }
    }
    // Only the screen's sides end a lock; above or below the view it holds.
    const engine::Vector2 screen = MyCamera->ScreenSize();
    const float viewportX = crossHairPixels_.x / screen.x;
    if (viewportX > 1.0f || viewportX < 0.0f) {
        Enemy = nullptr;
        RestCrossHair();
    }
}

void WeaponScript::RestCrossHair() {
    const engine::Vector2 screen = MyCamera->ScreenSize();
    PlaceCrossHair({screen.x * 0.5f, screen.y * 0.6f, 0.0f});
}

void WeaponScript::PlaceCrossHair(engine::Vector3 pixels) {
    crossHairPixels_ = pixels;
    engine::GameObject* marker = CrossHair.Get();
    if (!marker)
        return;
    if (auto* layout = marker->GetComponent<engine::RectLayout>()) {
        const engine::Vector2 screen = MyCamera->ScreenSize();
        const engine::UiCanvas canvas = engine::UiCanvas::ForScreen(screen.x, screen.y);
        layout->anchorMin = layout->anchorMax = {0.0f, 0.0f};
        layout->anchoredPosition = canvas.ToCanvas({pixels.x, pixels.y});
    }
}

void WeaponScript::Shoot() {
    const double now = Time().time;
    if (!BulletFire || !(now > static_cast<double>(NextTimeToFire)))
        return;
    NextTimeToFire = static_cast<float>(now + 1.0 / static_cast<double>(FireRate));
    // The level's end silences every source; the gun goes on without its sound.
    if (GunPlay->Enabled())
        GunPlay->Play();
    engine::Transform& gun = Bullet->GetTransform();
    if (engine::GameObject* locked = Enemy.Get()) {
        gun.LookAt(locked->GetTransform().Position() + LockRaise);
    } else {
        const engine::Vector3 along = AimCamera().GetTransform().Forward() + FreeAimRaise + FreeAimShift;
        gun.LookAt(gun.Position() + along);
    }
    Bullet->Play();
}

void WeaponScript::ThrowWater(bool Waterbool) {
    engine::GameObject& jet = Water->Owner();
    engine::Ref<engine::AudioSource> sound = jet.GetComponent<engine::AudioSource>();
    if (Waterbool) {
        jet.GetTransform().LookAt(jet.GetTransform().Position() + AimCamera().GetTransform().Forward() +
                                  WaterRaise);
        Water->Play();
        sound->Play();
    } else {
        Water->Stop();
        sound->Stop();
    }
}
