#include "game/opponents/Missile.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerHealth.h"

namespace {
constexpr float EffectLife = 2.0f; // s an impact effect stays
} // namespace

void Missile::Describe(engine::TypeBuilder<Missile>& type) {
    type.Field("speed", &Missile::speed)
        .Field("lifeTime", &Missile::lifeTime)
        .Field("damage", &Missile::damage)
        .Field("collisionEffect", &Missile::collisionEffect);
}

void Missile::Start() {
    GetWorld().Destroy(&Owner(), lifeTime);
    engine::Ref<engine::Rigidbody> body = Owner().GetComponent<engine::Rigidbody>();
    body->AddForce(GetTransform().Forward() * speed, engine::ForceMode::Acceleration);
}

void Missile::OnCollisionEnter(const engine::Collision& collision) {
    if (burst_ || !collision.gameObject)
        return;
    burst_ = true;
    // The object of the body hit; a static collider is its own object.
    engine::GameObject& hit = collision.rigidbody ? collision.rigidbody->Owner() : *collision.gameObject;
    if (hit.CompareTag("Player"))
        if (auto* health = hit.GetComponent<PlayerHealth>())
            health->DamagePlayer(damage);
    // At the origin of what was hit, unturned: a missile into the ground bursts at the
    // ground object's origin.
    if (engine::Template* effect = collisionEffect.Get())
        GetWorld().Destroy(&engine::Instantiate(GetWorld(), *effect, hit.GetTransform().Position(),
                                                engine::Quaternion::Identity()),
                           EffectLife);
    GetWorld().Destroy(&Owner());
}
