/*
 * Turns the shared trigger flag into damage and effects along two separate paths. Fire sets
 * shootFire; Update reads it once a frame to cast the damage ray, while the repeating Volley reads
 * it on its own timer to play bullets and muzzle flash. The particles deal no damage here, so hits
 * and visible shots are not tied to each other. FireBullet ignores the flag and adds the sound.
 * Start needs an AudioSource on the owner, and bullets needs at least one entry.
 */
#include "game/player/BikeController.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "game/opponents/Patrol.h"

namespace {
constexpr float VolleyInterval = 0.15f; // s between volleys
constexpr float RayReach = 100.0f;      // world units
// A soldier at 20 health reaches 0 on the fourth frame under the ray.
constexpr int RayDamage = 5;            // per frame on the ray
// Added to a forward vector of length 1, so with a level camera the gun points about 17 degrees
// above the horizon.
const engine::Vector3 AimRaise{0.0f, 0.3f, 0.0f};
} // namespace

void BikeController::Describe(engine::TypeBuilder<BikeController>& type) {
    type.Field("bullets", &BikeController::bullets)
        .Field("muzzle", &BikeController::muzzle)
        .Field("rayCastPos", &BikeController::rayCastPos)
        .Field("cam", &BikeController::cam)
        .Field("fireSound", &BikeController::fireSound)
        .Field("gunSound", &BikeController::gunSound)
        .Field("fireButton", &BikeController::fireButton);
    type.ReadOnly("shootFire", &BikeController::ShootFire);
    type.Operation("Fire", &BikeController::Fire);
    type.Operation("FireBullet", &BikeController::FireBullet);
}

void BikeController::OnEnable() {
    ShowButton(true);
}

void BikeController::OnDisable() {
    ShowButton(false);
}

void BikeController::OnDestroy() {
    // A trigger held when the level ends must not fire the next level's truck.
    shootFire = false;
}

void BikeController::ShowButton(bool shown) {
    if (engine::GameObject* button = fireButton.Get())
        button->SetActive(shown);
}

void BikeController::Start() {
    gunSound = Owner().GetComponent<engine::AudioSource>();
    gunSound->clip = fireSound;
    // The timer is not restarted when the trigger is pulled, so a tap that begins and ends between
    // two ticks shows no volley.
    InvokeRepeating(
        "Volley", [this] { Volley(); }, VolleyInterval, VolleyInterval);
}

void BikeController::Update() {
    if (shootFire) {
        const engine::Transform& from = rayCastPos->GetTransform();
        const engine::PhysicsSystem* physics = engine::PhysicsSystem::Of(GetWorld());
        if (physics &&
            physics->Raycast(from.Position(), from.Forward(), RayReach,
                             engine::PhysicsSystem::DefaultRaycastLayers, hit) &&
            hit.collider && hit.collider->Owner().CompareTag("Enemy")) {
            // An object tagged Enemy without a Patrol stops the ray but takes no damage.
            if (Patrol* soldier = hit.collider->Owner().GetComponent<Patrol>()) {
                soldier->health -= RayDamage;
                // Brought to 0 or below, the soldier dies once, as any weapon's kill does.
                if (soldier->health <= 0 && !soldier->isDead)
                    soldier->OnHit();
            }
        }
    }
    // Done on frames without firing too, so the timed Volley finds the gun already aimed.
    engine::Transform& gun = bullets.at(0)->GetTransform();
    gun.LookAt(gun.Position() + cam->GetTransform().Forward() + AimRaise);
}

void BikeController::Volley() {
    if (!shootFire)
        return;
    bullets.at(0)->Play();
    muzzle->Play();
}

void BikeController::Fire(bool check) {
    shootFire = check;
}

void BikeController::FireBullet() {
    bullets.at(0)->Play();
    muzzle->Play();
    if (gunSound->Enabled()) // silenced with every sound at the level's end
        gunSound->Play();
}
