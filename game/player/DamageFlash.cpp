/*
 * Compares the active form's health with the value seen in the previous frame and turns a drop
 * into a strength that decays with time. Update fades first, then adds a new hit, then hands the
 * result to Apply for display.
 */
#include "game/player/DamageFlash.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHealth.h"

#include <algorithm>

void DamageFlash::Describe(engine::TypeBuilder<DamageFlash>& type) {
    type.Field("edges", &DamageFlash::edges)
        .Field("images", &DamageFlash::images)
        .Field("peakAlpha", &DamageFlash::peakAlpha)
        .Field("fullHit", &DamageFlash::fullHit)
        .Field("fadeSeconds", &DamageFlash::fadeSeconds);
}

void DamageFlash::Update() {
    const LevelManager* driver = LevelManager::Instance();
    engine::GameObject* form = driver ? driver->PlayerMain.Get() : nullptr;
    const PlayerHealth* health = form ? form->GetComponent<PlayerHealth>() : nullptr;
    if (fadeSeconds > 0.0f)
        strength_ = std::max(0.0f, strength_ - GetWorld().Time().deltaTime / fadeSeconds);
    else
        strength_ = 0.0f;
    if (health) {
        // A change of form (the transformation) is no hit: only a drop of the same form's health.
        if (form == watched_ && health->currentHealth < lastHealth_) {
            const float hit = lastHealth_ - health->currentHealth;
            // A 5 point hit with fullHit at 20 gives 0.25. The larger value wins, so a light hit
            // never dims a heavier flash still fading.
            strength_ = std::max(strength_, fullHit > 0.0f ? std::min(hit / fullHit, 1.0f) : 1.0f);
        }
        watched_ = form;
        lastHealth_ = health->currentHealth;
    } else {
        watched_ = nullptr;
    }
    Apply();
}

void DamageFlash::Apply() {
    const bool show = strength_ > 0.0f;
    // The first call writes the state even if it seems to match; later ones write only on a
    // change.
    if (edges && (edges->ActiveSelf() != show || !applied_))
        edges->SetActive(show);
    applied_ = true;
    if (!show)
        return;
    // The 0.35 floor keeps weak flashes visible: strength 0.25 at peak 0.6 gives 0.6 * 0.5125,
    // about 0.31.
    const float alpha = std::clamp(peakAlpha, 0.0f, 1.0f) * (0.35f + 0.65f * strength_);
    for (const auto& image : images)
        if (image)
            image->color.a = alpha;
}
