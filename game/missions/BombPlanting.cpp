/*
 * Swaps two scene objects after a delay: Start launches a coroutine that waits, then hides the
 * bomb in the hands and shows the other.
 */
#include "game/missions/BombPlanting.h"

#include "engine/core/Reflection.h"

void BombPlanting::Describe(engine::TypeBuilder<BombPlanting>& type) {
    type.Field("bombOnGround", &BombPlanting::bombOnGround).Field("bombInHands", &BombPlanting::bombInHands);
}

void BombPlanting::Start() {
    StartCoroutine(BombActDelay());
}

engine::Routine BombPlanting::BombActDelay() {
    co_await engine::Wait(Delay);
    bombInHands->SetActive(false);
    bombOnGround->SetActive(true);
}
