#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
class Animator;
class NavMeshAgent;
} // namespace engine

namespace creatures {

// A creature opponent, tagged "Enemy": it walks on the navigation mesh to the player's
// active form (the active object tagged "Player", or `target` when set), attacks it within
// reach by sending it the message "DamagePlayer" with `attackDamage`, and dies at 0 health
// with its "Die" animation: from then on it is no target and no collider, and its body goes
// `corpseTime` seconds later. Damage dealers lower its health through TakeDamage, which
// marks it dead on the hit that empties it.
class CreatureAgent : public engine::Component {
public:
    static constexpr const char* TypeName = "CreatureAgent";
    static void Describe(engine::TypeBuilder<CreatureAgent>& type);

    int currentHealth = 100;                   // hit points; 0 or less: dead
    bool isDead = false;                       // set once, by the hit that empties the health
    float attackDamage = 10.0f;                // health points per attack on the player
    float attackRange = 3.0f;                  // world units from the creature to the player's origin
    float attackInterval = 1.2f;               // s between attacks
    float sightRange = 80.0f;                  // world units: a player farther off is not followed
    float corpseTime = 5.0f;                   // s the body stays after death
    engine::Ref<engine::GameObject> target;    // optional: followed instead of the active "Player" object
    engine::Ref<engine::AudioSource> voice;    // optional: plays the clips below
    engine::Ref<engine::AudioClip> alertClip;  // optional: heard when it starts after a player form
    engine::Ref<engine::AudioClip> attackClip; // optional: heard at each attack
    engine::Ref<engine::AudioClip> deathClip;  // optional: heard at death

    void Awake() override;
    void Update() override;

    // Lowers the health by `damage` points (any integer; negative heals); the hit that takes
    // it to 0 or below marks the creature dead at once. A dead creature takes nothing.
    void TakeDamage(int damage);

    // The form it follows now, or null.
    engine::GameObject* Target() const;

private:
    void Die();
    void Attack(engine::GameObject& form);

    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    float cooldown_ = 0.0f; // s until the next attack may land
    bool warnedNoMessage_ = false;
    bool hunting_ = false; // follows a form now
};

} // namespace creatures
