#include "game/player/OnParticleBulletCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "game/player/HitMarker.h"
#include "game/player/OpponentDamage.h"
#include "game/player/PlayerHealth.h"

void OnParticleBulletCollision::Describe(engine::TypeBuilder<OnParticleBulletCollision>& type) {
    type.Field("damage", &OnParticleBulletCollision::damage)
        .Field("power", &OnParticleBulletCollision::power)
        .Field("lifeTime", &OnParticleBulletCollision::lifeTime);
}

void OnParticleBulletCollision::Start() {
    if (power)
        GetWorld().Destroy(&Owner(), lifeTime);
}

void OnParticleBulletCollision::OnParticleCollision(engine::GameObject& other) {
    // The same report reaches the object hit, with the system as `other`; only the
    // system's side deals the damage.
    if (!Owner().GetComponent<engine::ParticleSystem>())
        return;
    if (other.CompareTag("Player")) {
        if (auto* health = other.GetComponent<PlayerHealth>())
            health->DamagePlayer(static_cast<float>(damage));
        return;
    }
    const OpponentHit hit = DamageOpponent(other, damage);
    if (hit == OpponentHit::None)
        return;
    // The player's own guns (on a form, or its power blast) mark their hits; a soldier's do not.
    const engine::GameObject* root = &Owner();
    while (root->Parent())
        root = root->Parent();
    if (power || root->CompareTag("Player"))
        HitMarker::Notify(GetWorld(), hit == OpponentHit::Kill);
}
