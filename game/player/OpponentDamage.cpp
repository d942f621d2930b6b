/*
 * Applies one player attack to the object it touched, and tells weapons which objects are alive
 * enough to aim at. Both functions choose the kind of opponent by tag and then fetch the matching
 * component, so a tagged object without its component counts as untouched or not living. Damage
 * goes straight into the opponent's own state, and the result tells the caller whether this very
 * hit brought it down. A creature's kill also goes through the shared level objectives.
 */
#include "game/player/OpponentDamage.h"

#include "engine/core/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/opponents/Patrol.h"
#include "game/opponents/TurretsAI.h"
#include "packages/creatures/CreatureAgent.h"

namespace {
constexpr float TurretHit = 5.0f; // a turret's loss per hit, whatever the attack
} // namespace

OpponentHit DamageOpponent(engine::GameObject& target, int damage) {
    if (target.CompareTag("Enemy")) {
        auto* creature = target.GetComponent<creatures::CreatureAgent>();
        if (!creature || creature->isDead)
            return OpponentHit::None;
        creature->TakeDamage(damage);
        // Counted by the hit that kills it, and by no other.
        if (creature->isDead) {
            LevelManager& driver = *LevelManager::Instance();
            // The count drops before the check, so the check runs with this kill already included:
            // the last of 1 objective is seen as 0.
            driver.Objectives -= 1;
            driver.OnLevelCheck();
            return OpponentHit::Kill;
        }
        return OpponentHit::Hit;
    }
    if (target.CompareTag("Turret")) {
        auto* turret = target.GetComponent<TurretsAI>();
        if (!turret)
            return OpponentHit::None;
        // A wreck still takes the hit (its health goes on down) but marks none.
        const bool wasDead = turret->isDead;
        // wasDead is read before this call because the call may set isDead: false then true is a
        // kill, false both times a plain hit.
        turret->Health(TurretHit);
        return wasDead ? OpponentHit::None : turret->isDead ? OpponentHit::Kill : OpponentHit::Hit;
    }
    if (target.CompareTag("PatrolAi")) {
        auto* soldier = target.GetComponent<Patrol>();
        if (!soldier || soldier->health < 1)
            return OpponentHit::None;
        // With health 30, a damage of 20 leaves 10 and returns Hit; the next 20 leaves -10, runs
        // OnHit and returns Kill.
        soldier->health -= damage;
        if (soldier->health <= 0) {
            soldier->OnHit();
            return OpponentHit::Kill;
        }
        return OpponentHit::Hit;
    }
    return OpponentHit::None;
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
