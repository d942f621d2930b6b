#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactHandler.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Animator;
class NavMeshAgent;
} // namespace engine

// A soldier on foot, tagged "PatrolAi": walks its waypoints on the navigation mesh, chases
// the player within StartChaseDistance, attacks within AttackRange (shooting, for the Range
// type), flinches under melee hits and dies at 0 health, counting one objective. The state
// is decided once per physics step.
class Patrol : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "Patrol";
    static void Describe(engine::TypeBuilder<Patrol>& type);

    // Behaviour states; only Idle, Run (patrolling, at a walk), Chase and Attack are entered.
    enum class State { Idle = 0, walk = 1, Run = 2, Attack = 3, Die = 4, Chase = 5, Retrieve = 6 };
    // Whether the soldier shoots in Attack.
    enum class EnemyType { Melee = 0, Range = 1 };

    std::vector<engine::Ref<engine::GameObject>> points; // waypoints, visited in order, cyclically
    int destPoint = 0;                                   // index of the next waypoint
    engine::Ref<engine::NavMeshAgent> agent;             // own agent, taken at start
    float StartChaseDistance = 15.0f;     // world units: a patrol turns to chase nearer than this
    float LoseDistance = 30.0f;           // world units: a chase gives up farther than this
    float AttackRange = 8.0f;             // world units: attack distance and the chase's stopping distance
    int health = 100;                     // hit points; weapons read and lower it
    float ChaseSpeed = 5.0f;              // agent speed while chasing, units/s
    engine::Ref<engine::Animator> Anim;   // own animation controller, taken at start
    engine::Ref<engine::AudioSource> Hit; // played at every melee hit
    EnemyType enemytype = EnemyType::Melee;
    State AIState = State::Idle;
    bool isDead = false; // set once at death; stops all behaviour

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A heavy hit of 100; at 0 or below the soldier dies.
    void OnHit();
    // Heads for the next waypoint.
    void GotoNextPoint();

    // Whether `collider` is a player's hit volume that may hurt a soldier: tagged "Hitbox",
    // and not on a creature (its parent is not tagged "Enemy").
    static bool IsPlayerHitbox(const engine::Collider& collider);

private:
    void FindState(engine::GameObject& player);
    void Chase();
    void RangeAttacks(engine::GameObject& player);
    engine::Routine HitFalse();
};
