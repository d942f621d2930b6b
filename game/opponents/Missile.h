#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"
#include "engine/scene/Template.h"

namespace engine {
class TemplatePool;
template <class T> class TypeBuilder;
} // namespace engine

// A turret's projectile: launched along its forward direction when it enters the scene, it
// hurts the player form it first runs into and bursts there; it leaves lifeTime seconds
// after it entered. Copies taken from the world's TemplatePool go back there instead of
// being destroyed, and so do their bursts.
// Its object carries a rigid body (usually without gravity) and a solid collider.
class Missile : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "Missile";
    static void Describe(engine::TypeBuilder<Missile>& type);

    float speed = 2000.0f;                         // launch acceleration for one physics step, units/s^2
    float lifeTime = 5.0f;                         // s from entering the scene until the missile leaves
    float damage = 20.0f;                          // health points dealt to the player form it hits
    engine::Ref<engine::Template> collisionEffect; // copied for 2 s at the object it hits

    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // Out of the scene at the end of the frame `delay` seconds on: back to the pool or destroyed.
    void Leave(float delay);

    bool burst_ = false;                   // only the first collision counts
    engine::TemplatePool* pool_ = nullptr; // the world's, which outlives every component
};
