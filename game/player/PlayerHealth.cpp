/*
 * Runs the player's health from creation to death. Awake prepares the health, the bar and the
 * sound source; Update then adds regenerated points and redraws the bar every frame. DamagePlayer
 * either subtracts a hit within the call or hands it to a Delay coroutine. Both ways change
 * currentHealth and leave the bar to the next Update. Once isDead is set, regeneration stops and
 * new hits are refused; only the delayed way reports a lost level.
 */
#include "game/player/PlayerHealth.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/core/Preferences.h"
#include "game/core/StoredKeys.h"
#include "game/level/LevelManager.h"

namespace {
constexpr float HealthCeiling = 100.0f; // regeneration stops here, whatever startingHealth says
constexpr float BarScale = 0.01f;       // bar value per health point
// These two names are compared exactly with the name of the level's PlayerMain object. Renaming
// that object in a scene skips its explosion and, for the robot, the death animation too.
const char* const RobotName = "Torvane 3rd Person Combat Player";
const char* const VehicleName = "CAR";
} // namespace

// The strings are the names used from outside C++, so a member can be renamed here while its
// string has to stay.
void PlayerHealth::Describe(engine::TypeBuilder<PlayerHealth>& type) {
    type.Field("startingHealth", &PlayerHealth::startingHealth);
    type.Field("currentHealth", &PlayerHealth::currentHealth);
    type.Field("healthBar", &PlayerHealth::healthBar);
    type.Field("healthRegen", &PlayerHealth::healthRegen);
    type.Field("useHitSounds", &PlayerHealth::useHitSounds);
    type.Field("useHitDelay", &PlayerHealth::useHitDelay);
    type.Field("destroyPlayerOnDeath", &PlayerHealth::destroyPlayerOnDeath);
    type.Field("hitDelaySeconds", &PlayerHealth::hitDelaySeconds);
    type.Field("hitSounds", &PlayerHealth::hitSounds);
    type.Field("tempDamage", &PlayerHealth::tempDamage);
    type.Field("isDead", &PlayerHealth::isDead);
    type.Field("timer", &PlayerHealth::timer);
    type.Field("_audioSource", &PlayerHealth::_audioSource);
    type.Operation("DamagePlayer", &PlayerHealth::DamagePlayer);
}

void PlayerHealth::Awake() {
    engine::SettingsStore& store = Preferences::Store();
    // A missing key reads as 0, so the first creation fills the health and sets the mark. With the
    // mark at 1, currentHealth keeps the value the component came with.
    if (store.GetInt(StoredKeys::LevelStart, 0) == 0) {
        currentHealth = startingHealth;
        store.SetInt(StoredKeys::LevelStart, 1);
        store.Flush();
    }
    // A bar that is already assigned wins over the search by name. If neither gives a slider, the
    // component works on without a display.
    if (!healthBar)
        if (engine::GameObject* bar = GetWorld().Find("HealthBar"))
            healthBar = bar->GetComponent<engine::Slider>();
    ShowHealth();
    _audioSource = Owner().GetComponent<engine::AudioSource>();
}

void PlayerHealth::Update() {
    // The accumulator keeps filling at the ceiling and after death, so the first frame
    // below the ceiling grants a point at once.
    timer += Time().deltaTime * healthRegen;
    // At 1.5 points per second a point comes about every 0.67 s. Clearing the timer drops any
    // surplus, so one frame grants at most one point however long it was or however high
    // healthRegen is.
    if (timer >= 1.0f && currentHealth < HealthCeiling && !isDead) {
        currentHealth += 1.0f;
        timer = 0.0f;
    }
    ShowHealth();
}

void PlayerHealth::DamagePlayer(float damageTaken) {
    if (useHitDelay) {
        if (!isDead) {
            // Delay reads tempDamage only after its wait, so the value may be set after the start.
            // Hits of 10 and then 30 within the same wait both land as 30, 60 in all.
            StartCoroutine(Delay());
            tempDamage = damageTaken;
        }
        return;
    }
    if (isDead)
        return;
    currentHealth -= damageTaken;
    PlayHitSound();
    // An immediate hit never ends the level; the dealer decides that.
    if (currentHealth <= 0.0f) {
        if (destroyPlayerOnDeath)
            GetWorld().Destroy(&Owner());
        else
            isDead = true;
    }
}

engine::Routine PlayerHealth::Delay() {
    co_await engine::Wait(hitDelaySeconds);
    PlayHitSound();
    // The latest call's damage, whichever call this sequence belongs to; death is not
    // checked, so a hit accepted before the death still lands.
    currentHealth -= tempDamage;
    // Exactly 0 counts as dead: 20 health less a hit of 20 goes on to the death steps, while 21
    // ends the sequence here.
    if (currentHealth > 0.0f)
        co_return;
    if (destroyPlayerOnDeath) {
        GetWorld().Destroy(&Owner());
        co_return;
    }
    LevelManager& driver = *LevelManager::Instance();
    engine::GameObject& form = *driver.PlayerMain;
    // The active form's name picks the effect: an explosion and the Death trigger for the robot,
    // an explosion alone for the vehicle. A form with another name goes straight to the loss
    // below.
    if (form.Name() == RobotName) {
        engine::Instantiate(GetWorld(), *driver.explosion, form.GetTransform().Position(),
                            form.GetTransform().Rotation());
        engine::Ref<engine::Animator> animation = Owner().GetComponent<engine::Animator>();
        animation->SetTrigger("Death");
    } else if (form.Name() == VehicleName) {
        engine::Instantiate(GetWorld(), *driver.explosion, form.GetTransform().Position(),
                            form.GetTransform().Rotation());
    }
    // The loss is recorded before the level check, so the check already runs with the lost status
    // in place.
    GameManager::Instance()->GameStatus = GameManager::LostStatus;
    driver.OnLevelCheck();
    isDead = true;
}

void PlayerHealth::PlayHitSound() {
    if (!useHitSounds || !_audioSource)
        return;
    // An empty list has to leave here, since the pick below needs at least one clip. The flag
    // keeps the warning to one per component instead of one per hit.
    if (hitSounds.empty()) {
        if (!warnedNoClips_) {
            warnedNoClips_ = true;
            GetWorld().Log().Warning("PlayerHealth on '" + Owner().Name() +
                                     "': useHitSounds is on but hitSounds is empty; hits play no sound");
        }
        return;
    }
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(hitSounds.size()));
    _audioSource->PlayOneShot(hitSounds[static_cast<std::size_t>(pick)]);
}

// Full health of 100 gives a bar value of 1 and 75 gives 0.75. Nothing is clamped here, so a
// health of -20 is passed on as -0.2.
void PlayerHealth::ShowHealth() {
    if (engine::Slider* bar = healthBar.Get())
        bar->SetValue(currentHealth * BarScale);
}
