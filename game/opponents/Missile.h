#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T> class TypeBuilder;
}

// A turret's projectile: launched along its forward direction at start, it hurts the player
// form it first runs into and bursts there; it removes itself lifeTime seconds after start.
// Its object carries a rigid body (usually without gravity) and a solid collider.
class Missile : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "Missile";
    static void Describe(engine::TypeBuilder<Missile>& type);

    float speed = 2000.0f;                         // launch acceleration for one physics step, units/s^2
    float lifeTime = 5.0f;                         // s until the missile removes itself
    float damage = 20.0f;                          // health points dealt to the player form it hits
    engine::Ref<engine::Template> collisionEffect; // copied for 2 s at the object it hits

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    bool burst_ = false; // only the first collision counts
};
