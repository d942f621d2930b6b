#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/ContactHandler.h"
#include "engine/scene/Template.h"

namespace engine {
template <class T> class TypeBuilder;
}

// An enemy bullet: Fire launches it with a fixed velocity change and removes it 2 s later; a
// player form entering its trigger takes Damage, and a hit that leaves the active form's
// health below 0 loses the level. Its object carries a rigid body and a trigger volume.
class BulletScript : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "BulletScript";
    static void Describe(engine::TypeBuilder<BulletScript>& type);

    engine::Vector3 EnemyTransform; // launch vector, world axes; the bullet gains 5 times it in units/s
    engine::Ref<engine::Template> Explosive; // impact effect, copied for 2 s
    float Damage = 5.0f;                     // health points dealt to the active player form
    bool fireOnStart = false;                // Fire at start, for bullets copied by a gun

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Turns the bullet to the active player form and launches it.
    void Fire();
};
