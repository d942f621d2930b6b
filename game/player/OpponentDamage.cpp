#include "game/player/OpponentDamage.h"

#include "engine/core/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/opponents/Patrol.h"
#include "game/opponents/TurretsAI.h"
#include "packages/creatures/CreatureAgent.h"

namespace {
constexpr float TurretHit = 5.0f; // a turret's loss per hit, whatever the attack
} // namespace

void DamageOpponent(engine::GameObject& target, int damage) {
    if (target.CompareTag("Enemy")) {
        auto* creature = target.GetComponent<creatures::CreatureAgent>();
        if (!creature || creature->isDead)
            return;
        creature->TakeDamage(damage);
        // Counted by the hit that kills it, and by no other.
        if (creature->isDead) {
            LevelManager& driver = *LevelManager::Instance();
            driver.Objectives -= 1;
            driver.OnLevelCheck();
        }
    } else if (target.CompareTag("Turret")) {
        if (auto* turret = target.GetComponent<TurretsAI>())
            turret->Health(TurretHit);
    } else if (target.CompareTag("PatrolAi")) {
        auto* soldier = target.GetComponent<Patrol>();
        if (!soldier || soldier->health < 1)
            return;
        soldier->health -= damage;
        if (soldier->health <= 0)
            soldier->OnHit();
    }
}

bool IsLivingOpponent(const engine::GameObject& target) {
    if (target.CompareTag("Enemy")) {
        const auto* creature = target.GetComponent<creatures::CreatureAgent>();
        return creature && !creature->isDead && creature->currentHealth > 0;
    }
    if (target.CompareTag("PatrolAi")) {
        const auto* soldier = target.GetComponent<Patrol>();
        return soldier && !soldier->isDead && soldier->health > 0;
    }
    if (target.CompareTag("Turret")) {
        const auto* turret = target.GetComponent<TurretsAI>();
        return turret && turret->health > 0.0f;
    }
    return false;
}
