#include "game/player/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"

#include <algorithm>
#include <cmath>

void CameraShake::Describe(engine::TypeBuilder<CameraShake>& type) {
    type.Field("maxOffset", &CameraShake::maxOffset)
        .Field("recovery", &CameraShake::recovery)
        .Field("frequency", &CameraShake::frequency)
        .ReadOnly("trauma", &CameraShake::Trauma);
    type.Operation("AddTrauma", &CameraShake::AddTrauma);
}

void CameraShake::AddTrauma(float amount) {
    if (std::isfinite(amount))
        trauma_ = std::clamp(trauma_ + amount, 0.0f, 1.0f);
}

void CameraShake::Blast(engine::World& world, engine::Vector3 at, float strength, float radius,
                        engine::Ref<CameraShake>* known) {
    const LevelManager* driver = LevelManager::Instance();
    const engine::GameObject* player = driver ? driver->PlayerMain.Get() : nullptr;
    if (!player || radius <= 0.0f)
        return;
    const float distance = (player->GetTransform().Position() - at).Magnitude();
    if (!(distance < radius))
        return;
    // The scene is searched only when the one found before has gone or been hidden.
    CameraShake* shake = known ? known->Get() : nullptr;
    if (!shake || !shake->Owner().ActiveInHierarchy()) {
        shake = world.FindObjectOfType<CameraShake>();
        if (known)
            *known = shake;
    }
    if (shake)
        shake->AddTrauma(strength * (1.0f - distance / radius));
}

void CameraShake::LateUpdate() {
    // At rest the view carries no shake, and no camera need be looked up.
    if (trauma_ <= 0.0f) {
        Settle();
        return;
    }
    engine::Camera* camera = MainCamera();
    if (camera != shaken_.Get())
        Settle();
    if (trauma_ <= 0.0f || !camera)
        return;
    const float dt = GetWorld().Time().deltaTime;
    trauma_ = std::max(0.0f, trauma_ - recovery * dt);
    phase_ += dt * frequency * 6.2831853f;
    // Three unrelated waves per axis read as noise, and the same game time gives the same shake.
    const float amount = maxOffset * trauma_ * trauma_;
    const float x = std::sin(phase_) * 0.6f + std::sin(phase_ * 2.31f + 1.3f) * 0.4f;
    const float y = std::sin(phase_ * 1.17f + 0.7f) * 0.6f + std::sin(phase_ * 2.73f + 2.1f) * 0.4f;
    camera->shake = {x * amount, y * amount, 0.0f};
    shaken_ = camera;
}

// The camera shaken last while it is still a main camera (the game has one main camera
// shown at a time), else the scene's main camera: that lookup walks the whole scene, too
// slow for every frame of a long shake in a big level.
engine::Camera* CameraShake::MainCamera() const {
    engine::Camera* last = shaken_.Get();
    if (last && last->IsActiveAndEnabled() && last->Owner().CompareTag(engine::Camera::MainTag))
        return last;
    return engine::Camera::Main(GetWorld());
}

void CameraShake::OnDisable() {
    Settle();
}

void CameraShake::Settle() {
    if (engine::Camera* previous = shaken_.Get())
        previous->shake = {};
    shaken_.Reset();
}
