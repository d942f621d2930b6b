#pragma once

namespace engine {
class GameObject;
}

// The one rule every player attack applies to what it touches, by tag: a creature ("Enemy")
// loses `damage` and its defeat is counted by the hit that kills it; a turret ("Turret")
// takes 5 whatever `damage` is; a soldier ("PatrolAi") still at 1 or more loses `damage`
// and dies through its heavy hit at 0 or below. Anything else, a dead opponent, or an object
// without the matching component is left alone.
enum class OpponentHit { None, Hit, Kill }; // what the attack did: nothing, a hit, the hit that took it down
OpponentHit DamageOpponent(engine::GameObject& target, int damage);

// Whether `target` is an opponent a weapon may lock on: a living creature, soldier or turret.
bool IsLivingOpponent(const engine::GameObject& target);
