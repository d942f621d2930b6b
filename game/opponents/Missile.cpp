#include "game/opponents/Missile.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/TemplatePool.h"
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

// Each flight starts here, so a missile taken again from the pool flies as a fresh copy:
// from rest, along its forward direction, for its whole life.
void Missile::Awake() {
    pool_ = engine::TemplatePool::Of(GetWorld());
}

void Missile::OnEnable() {
    burst_ = false;
    engine::Ref<engine::Rigidbody> body = Owner().GetComponent<engine::Rigidbody>();
    body->SetVelocity({});
    body->SetAngularVelocity({});
    body->AddForce(GetTransform().Forward() * speed, engine::ForceMode::Acceleration);
    Leave(lifeTime);
}

void Missile::Leave(float delay) {
    if (pool_)
        pool_->Give(Owner(), delay);
    else
        GetWorld().Destroy(&Owner(), delay);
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
    if (engine::Template* effect = collisionEffect.Get()) {
        const engine::Vector3 at = hit.GetTransform().Position();
        if (pool_)
            pool_->Give(pool_->Take(*effect, at, engine::Quaternion::Identity()), EffectLife);
        else
            GetWorld().Destroy(&engine::Instantiate(GetWorld(), *effect, at, engine::Quaternion::Identity()),
                               EffectLife);
    }
    Leave(0.0f);
}
