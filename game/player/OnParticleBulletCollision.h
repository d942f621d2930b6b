#pragma once

#include "engine/core/Component.h"
#include "engine/particles/ParticleCollisionHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// On a particle system whose particles are bullets (or water, or a power blast): each
// particle that touches an object is a hit of `damage` on it. A player form ("Player") takes
// it as DamagePlayer; opponents by the shared rule (see DamageOpponent). With `power` the
// object removes itself lifeTime seconds after start.
class OnParticleBulletCollision : public engine::Component, public engine::ParticleCollisionHandler {
public:
    static constexpr const char* TypeName = "OnParticleBulletCollision";
    static void Describe(engine::TypeBuilder<OnParticleBulletCollision>& type);

    int damage = 5;        // health points per hit
    bool power = false;    // a power-attack effect that cleans itself up
    float lifeTime = 2.0f; // s the power effect lives

    void Start() override;
    void OnParticleCollision(engine::GameObject& other) override;
};
