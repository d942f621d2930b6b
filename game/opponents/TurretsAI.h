#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Template.h"

namespace engine {
class TemplatePool;
template <class T> class TypeBuilder;
} // namespace engine

namespace effects {
class Spinner;
}

// A gun emplacement tagged "Turret": its head (the first child of its first child) follows
// the player within range and a missile is copied at the muzzle every delayTime seconds;
// out of range the head's spinner turns it idly. Destroyed at 0 health, it counts as one
// objective a second later and is hidden.
class TurretsAI : public engine::Component {
public:
    static constexpr const char* TypeName = "TurretsAI";
    static void Describe(engine::TypeBuilder<TurretsAI>& type);

    engine::Ref<engine::Template> missile;     // copied for each shot (taken from the world's pool)
    engine::Ref<engine::GameObject> missileSP; // the muzzle: position and rotation of each new missile
    float rangeTurret = 400.0f;                // squared engagement range, world units^2 (400: 20 units)
    float delayTime = 2.0f;                    // s from one shot until the gun may fire again
    float health = 20.0f;                      // hit points
    engine::Ref<engine::Template> explosion;   // copied at the turret when it is destroyed, for 3 s
    engine::Ref<engine::GameObject> tarPos;    // the target; unset: the turret does nothing
    engine::Vector3 dis;                       // last offset to the target, world units
    float range = 0.0f;                        // last squared distance to the target
    engine::Ref<engine::GameObject> mis;       // the missile fired last
    engine::Ref<engine::GameObject> exp;       // the explosion made at destruction
    bool shootMissile = true;                  // armed
    bool isDead = false;                       // destroyed

    void Awake() override;
    void Update() override;

    // Lowers health by `damageValue`; at 0 or below destroys the turret (once).
    void Health(float damageValue);
    // Re-arms the gun; each shot schedules it delayTime later.
    void Shoot();
    // Ends the destruction: counts the objective, removes the marker, hides the turret.
    void Delay();

    // The rotating head, or null when the turret has none.
    engine::GameObject* Head() const;

private:
    void SetSpinning(engine::GameObject& head, bool spinning);

    engine::TemplatePool* pool_ = nullptr;      // the world's, which outlives every component
    engine::GameObject* spinnerHead_ = nullptr; // the head spinner_ was looked up on
    engine::Ref<effects::Spinner> spinner_;
};
