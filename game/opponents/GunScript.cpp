#include "game/opponents/GunScript.h"

#include "engine/core/GameTime.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/level/LevelManager.h"

namespace {
const engine::Vector3 AimRaise{0.0f, 2.0f, 0.0f}; // above the player form's origin
} // namespace

void GunScript::Describe(engine::TypeBuilder<GunScript>& type) {
    type.Field("MuzzleFlash", &GunScript::MuzzleFlash)
        .Field("FireRate", &GunScript::FireRate)
        .Field("NextTimeToFire", &GunScript::NextTimeToFire)
        .Field("FireSound", &GunScript::FireSound)
        .Field("GunPlay", &GunScript::GunPlay)
        .Field("fwd", &GunScript::fwd);
    type.Operation("Shoot", &GunScript::Shoot);
}

void GunScript::Start() {
    GunPlay = Owner().GetComponent<engine::AudioSource>();
    GunPlay->clip = FireSound;
}

void GunScript::Shoot(bool) {
    // Game time is the same all step long, so at most one shot a physics step.
    const double now = Time().time;
    if (!(now > static_cast<double>(NextTimeToFire)))
        return;
    fwd = LevelManager::Instance()->PlayerMain->GetTransform().Position() + AimRaise;
    NextTimeToFire = static_cast<float>(now + 1.0 / static_cast<double>(FireRate));
    if (GunPlay->Enabled()) // silenced with every sound at the level's end
        GunPlay->Play();
    MuzzleFlash->GetTransform().LookAt(fwd);
    MuzzleFlash->Play();
}
