#include "game/opponents/Patrol.h"

#include "engine/anim/Animator.h"
#include "engine/core/Logger.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelManager.h"
#include "game/opponents/GunScript.h"
#include "game/player/CombatCharacterController.h"
#include "packages/minimap/MinimapMarker.h"

#include <string>

namespace {
constexpr float WalkSpeed = 2.5f;        // units/s on patrol
constexpr float ArrivalDistance = 0.5f;  // a waypoint is reached this near, with no path pending
constexpr float AttackHysteresis = 1.0f; // an attack resumes the chase only beyond AttackRange + this
constexpr int MeleeDamage = 5;
constexpr int HeavyDamage = 100;
constexpr float HitReaction = 0.5f; // s the "hit" flinch lasts
constexpr float CorpseTime = 5.0f;  // s the body stays after death
constexpr int DefaultHealth = 100;
constexpr const char* DeathSoundName = "DeathSound";
} // namespace

void Patrol::Describe(engine::TypeBuilder<Patrol>& type) {
    type.Field("points", &Patrol::points)
        .Field("destPoint", &Patrol::destPoint)
        .Field("agent", &Patrol::agent)
        .Field("StartChaseDistance", &Patrol::StartChaseDistance)
        .Field("LoseDistance", &Patrol::LoseDistance)
        .Field("AttackRange", &Patrol::AttackRange)
        .Field("health", &Patrol::health)
        .Field("ChaseSpeed", &Patrol::ChaseSpeed)
        .Field("Anim", &Patrol::Anim)
        .Field("Hit", &Patrol::Hit)
        .Field("enemytype", &Patrol::enemytype)
        .Field("AIState", &Patrol::AIState)
        .Field("isDead", &Patrol::isDead);
    type.Operation("OnHit", &Patrol::OnHit);
    type.Operation("GotoNextPoint", &Patrol::GotoNextPoint);
}

bool Patrol::IsPlayerHitbox(const engine::Collider& collider) {
    const engine::GameObject& volume = collider.Owner();
    if (!volume.CompareTag("Hitbox"))
        return false;
    const engine::GameObject* parent = volume.Parent();
    return !parent || !parent->CompareTag("Enemy");
}

void Patrol::Awake() {
    // Set-up faults are named when the soldier's level is shown; the soldier still plays
    // with what is left. The name is put together only for a fault: a level of hundreds of
    // soldiers builds none.
    auto who = [this] {
        return "Patrol on '" + Owner().Name() + "'";
    };
    std::vector<engine::Ref<engine::GameObject>> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i])
            kept.push_back(points[i]);
        else
            GetWorld().Log().Error(who() + ": points[" + std::to_string(i) +
                                   "] names no object (missing or removed); the patrol skips it");
    }
    points = std::move(kept);
    if (health < 0) {
        GetWorld().Log().Error(who() + ": health must be 0 or more, got " + std::to_string(health) +
                               "; it starts at " + std::to_string(DefaultHealth));
        health = DefaultHealth;
    }
    if (!points.empty() && (destPoint < 0 || destPoint >= static_cast<int>(points.size()))) {
        GetWorld().Log().Error(who() + ": destPoint " + std::to_string(destPoint) +
                               " is not a waypoint index; it starts at 0");
        destPoint = 0;
    }
}

void Patrol::Start() {
    agent = Owner().GetComponent<engine::NavMeshAgent>();
    Anim = Owner().GetComponent<engine::Animator>();
    agent->autoBraking = false;
    agent->speed = WalkSpeed;
}

void Patrol::GotoNextPoint() {
    if (points.empty())
        return;
    agent->SetDestination(points[static_cast<std::size_t>(destPoint)]->GetTransform().Position());
    destPoint = (destPoint + 1) % static_cast<int>(points.size());
}

void Patrol::FixedUpdate() {
    engine::GameObject* player = LevelManager::Instance()->PlayerMain.Get();
    if (isDead || !player)
        return;
    const float d = engine::Vector3::Distance(GetTransform().Position(), player->GetTransform().Position());
    switch (AIState) {
    case State::Idle:
        AIState = State::Run;
        break;
    case State::Run:
        if (d < StartChaseDistance) {
            AIState = State::Chase;
            agent->stoppingDistance = AttackRange;
            agent->speed = ChaseSpeed;
        }
        break;
    case State::Chase:
        // Losing the player is tested before reaching it.
        if (d > LoseDistance) {
            agent->stoppingDistance = 0.0f;
            GotoNextPoint();
            AIState = State::Run;
        } else if (d < agent->stoppingDistance) {
            AIState = State::Attack;
            Anim->SetBool("Shoot", true);
            Anim->SetBool("Run", false);
        }
        break;
    case State::Attack:
        if (d < AttackRange) {
            if (enemytype == EnemyType::Range)
                RangeAttacks(*player);
        } else if (d > AttackRange + AttackHysteresis) {
            AIState = State::Chase;
            Anim->SetBool("Shoot", false);
            Anim->SetBool("Run", true);
            Chase();
        }
        break;
    default:
        break;
    }
    FindState(*player);
}

void Patrol::FindState(engine::GameObject& player) {
    if (AIState == State::Chase) {
        agent->SetDestination(player.GetTransform().Position());
        Chase();
    } else if (AIState == State::Run) {
        if (!agent->PathPending() && agent->RemainingDistance() < ArrivalDistance) {
            agent->speed = WalkSpeed;
            Anim->SetBool("Walk", true);
            Anim->SetBool("Run", false);
            GotoNextPoint();
        }
    }
}

void Patrol::Chase() {
    Anim->SetBool("Walk", false);
    Anim->SetBool("Run", true);
}

void Patrol::RangeAttacks(engine::GameObject& player) {
    GetTransform().SetRotation(
        engine::Quaternion::LookRotation(player.GetTransform().Position() - GetTransform().Position()));
    engine::Ref<GunScript> gun = Owner().GetComponent<GunScript>();
    gun->Shoot(false);
}

void Patrol::OnTriggerEnter(engine::Collider& other) {
    // A volume this soldier already took a blow from this step (it touched the body and the
    // helmet at once) lands no second one.
    if (isDead || !other.Enabled() || !IsPlayerHitbox(other))
        return;
    // The attacker's own controller says which blow it was; the robot otherwise.
    CombatCharacterController* attacker = other.Owner().GetComponentInParent<CombatCharacterController>();
    if (!attacker)
        attacker = LevelManager::Instance()->PlayerMain->GetComponent<CombatCharacterController>();
    engine::Ref<CombatCharacterController> robot = attacker;
    (robot->IsKick ? robot->KickEffect : robot->PunchEffect)->SetActive(true);
    // One blow lands once; the robot opens its volume again for the next.
    other.SetEnabled(false);
    Hit->Play();
    if (health <= 0) {
        OnHit();
        return;
    }
    health -= MeleeDamage;
    Anim->SetBool("hit", true);
    StartCoroutine(HitFalse());
}

engine::Routine Patrol::HitFalse() {
    co_await engine::Wait(HitReaction);
    Anim->SetBool("hit", false);
}

void Patrol::OnHit() {
    // Dead already this frame (the controller goes only at its end): a second blow on the
    // helmet or a second weapon must not count the death twice.
    if (isDead)
        return;
    health -= HeavyDamage;
    if (health > 0)
        return;
    if (auto* marker = Owner().GetComponent<minimap::MinimapMarker>())
        marker->Remove();
    isDead = true;
    if (auto* box = Owner().GetComponent<engine::BoxCollider>())
        box->SetEnabled(false);
    if (auto* body = Owner().GetComponent<engine::Rigidbody>())
        body->SetIsKinematic(true);
    // A body does not walk on.
    if (engine::NavMeshAgent* legs = agent.Get())
        legs->SetStopped(true);
    if (engine::Animator* animation = Anim.Get())
        animation->Play("Death");
    if (engine::GameObject* sound = GetWorld().Find(DeathSoundName))
        if (auto* source = sound->GetComponent<engine::AudioSource>())
            source->Play();
    LevelManager& driver = *LevelManager::Instance();
    driver.Objectives -= 1;
    driver.OnLevelCheck();
    GetWorld().Destroy(&Owner(), CorpseTime);
    GetWorld().Destroy(this);
}
