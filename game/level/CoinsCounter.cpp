/*
 * Polls the profile's coins every frame and rewrites the label only when the number differs from
 * `shown_`, the last count written.
 */
#include "game/level/CoinsCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/Preferences.h"

void CoinsCounter::Describe(engine::TypeBuilder<CoinsCounter>& type) {
    type.Field("label", &CoinsCounter::label).Field("prefix", &CoinsCounter::prefix);
}

void CoinsCounter::Awake() {
    if (!label)
        GetWorld().Log().Warning("CoinsCounter on '" + Owner().Name() + "': label is not set; no coin count");
}

void CoinsCounter::Update() {
    if (!label)
        return;
    const long long coins = Preferences::Instance()->Coins();
    // shown_ starts at -1, so even a count of 0 differs on the first update and gets written.
    if (coins == shown_)
        return;
    label->text = prefix + std::to_string(coins);
    shown_ = coins;
}
