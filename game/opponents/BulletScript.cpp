#include "game/opponents/BulletScript.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHealth.h"

namespace {
constexpr float LaunchScale = 5.0f; // velocity change per unit of EnemyTransform
constexpr float Life = 2.0f;        // s from Fire to removal
constexpr float EffectLife = 2.0f;  // s an impact effect stays
} // namespace

void BulletScript::Describe(engine::TypeBuilder<BulletScript>& type) {
    type.Field("EnemyTransform", &BulletScript::EnemyTransform)
        .Field("Explosive", &BulletScript::Explosive)
        .Field("Damage", &BulletScript::Damage)
        .Field("fireOnStart", &BulletScript::fireOnStart);
    type.Operation("Fire", &BulletScript::Fire);
}

void BulletScript::Start() {
    if (fireOnStart)
        Fire();
}

void BulletScript::Fire() {
    GetTransform().LookAt(LevelManager::Instance()->PlayerMain->GetTransform().Position());
    // In world axes, whichever way the bullet now looks.
    engine::Ref<engine::Rigidbody> body = Owner().GetComponent<engine::Rigidbody>();
    body->AddForce(EnemyTransform * LaunchScale, engine::ForceMode::VelocityChange);
    GetWorld().Destroy(&Owner(), Life);
}

void BulletScript::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player") || Owner().MarkedForDestroy())
        return;
    LevelManager& driver = *LevelManager::Instance();
    engine::Ref<PlayerHealth> health = driver.PlayerMain->GetComponent<PlayerHealth>();
    health->DamagePlayer(Damage);
    // Strictly below 0: a hit that leaves exactly 0 kills without ending the level here.
    if (health->currentHealth < 0.0f) {
        GameManager::Instance()->GameStatus = GameManager::LostStatus;
        driver.OnLevelCheck();
    }
    const engine::Transform& at = GetTransform();
    if (engine::Template* effect = Explosive.Get())
        GetWorld().Destroy(&engine::Instantiate(GetWorld(), *effect, at.Position(), at.Rotation()),
                           EffectLife);
    GetWorld().Destroy(&Owner());
}
