#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Slider;
} // namespace engine

// Health of the player's active form (vehicle or robot): regenerates in whole points, is
// shown on a bar, takes hits at once or after a delay. A delayed hit that empties it blows
// the active form up and loses the level.
class PlayerHealth : public engine::Component {
public:
    static constexpr const char* TypeName = "PlayerHealth";
    static void Describe(engine::TypeBuilder<PlayerHealth>& type);

    float startingHealth = 100.0f;         // given at creation while no level was ever started
    float currentHealth = 100.0f;          // 0 or less: dying
    engine::Ref<engine::Slider> healthBar; // optional; else the object named "HealthBar"
    float healthRegen = 1.5f;              // points per second, granted one whole point at a time
    bool useHitSounds = false;             // a random clip of hitSounds on each applied hit
    bool useHitDelay = false;              // hits land hitDelaySeconds after the call
    bool destroyPlayerOnDeath = false;     // on death remove the object instead of losing the level
    float hitDelaySeconds = 0.5f;          // s
    std::vector<engine::Ref<engine::AudioClip>> hitSounds;
    float tempDamage = 0.0f; // damage of the latest delayed hit; every pending one lands it
    bool isDead = false;
    float timer = 0.0f;                            // regeneration accumulator, points
    engine::Ref<engine::AudioSource> _audioSource; // own source, taken at creation

    void Awake() override;
    void Update() override;

    // A hit of `damageTaken` points; opponents and creatures call it by this name.
    void DamagePlayer(float damageTaken);

private:
    engine::Routine Delay();
    void PlayHitSound();
    void ShowHealth();

    bool warnedNoClips_ = false;
};
