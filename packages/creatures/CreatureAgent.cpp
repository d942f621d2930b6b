/*
 * Drives one creature from Update: it picks a form, walks to it while it is in sight, and attacks
 * once it is in reach and the cooldown has run out. Attack finds the receiver by operation name
 * among the form's components, so no player type is needed here. Die is reached from TakeDamage or
 * Update, and isDead, which it sets first, makes both return early from then on.
 */
#include "packages/creatures/CreatureAgent.h"

#include "engine/anim/Animator.h"
#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

#include <functional>
#include <vector>

namespace creatures {

namespace {

constexpr const char* HitMessage = "DamagePlayer";
constexpr int DefaultHealth = 100;

// The hit's number carries no object references.
struct NoRefs : engine::RefResolver {
    engine::GameObject* ResolveObject(const engine::Json&, std::string& error) override {
        error = "no references here";
        return nullptr;
    }
};

} // namespace

void CreatureAgent::Describe(engine::TypeBuilder<CreatureAgent>& type) {
    type.Field("currentHealth", &CreatureAgent::currentHealth)
        .Field("isDead", &CreatureAgent::isDead)
        .Field("attackDamage", &CreatureAgent::attackDamage)
        .Field("attackRange", &CreatureAgent::attackRange)
        .Field("attackInterval", &CreatureAgent::attackInterval)
        .Field("sightRange", &CreatureAgent::sightRange)
        .Field("corpseTime", &CreatureAgent::corpseTime)
        .Field("target", &CreatureAgent::target)
        .Field("voice", &CreatureAgent::voice)
        .Field("alertClip", &CreatureAgent::alertClip)
        .Field("attackClip", &CreatureAgent::attackClip)
        .Field("deathClip", &CreatureAgent::deathClip);
    type.Operation("TakeDamage", &CreatureAgent::TakeDamage);
}

void CreatureAgent::Awake() {
    agent_ = Owner().GetComponent<engine::NavMeshAgent>();
    animator_ = Owner().GetComponent<engine::Animator>();
    const std::string who = "CreatureAgent on '" + Owner().Name() + "'";
    // 0 passes this check; such a creature goes to Die in Update.
    if (currentHealth < 0) {
        GetWorld().Log().Error(who + ": currentHealth must be 0 or more, got " +
                               std::to_string(currentHealth) + "; it starts at " +
                               std::to_string(DefaultHealth));
        currentHealth = DefaultHealth;
    }
    if (!agent_)
        GetWorld().Log().Warning(who + ": has no NavMeshAgent; it stands where it is");
}

engine::GameObject* CreatureAgent::Target() const {
    // A chosen target that is inactive gives null, with no fallback to the tagged player.
    if (engine::GameObject* chosen = target.Get())
        return chosen->ActiveInHierarchy() ? chosen : nullptr;
    return GetWorld().FindWithTag("Player");
}

void CreatureAgent::Update() {
    if (isDead)
        return;
    if (currentHealth <= 0) { // lowered without TakeDamage
        Die();
        return;
    }
    // Goes on falling below 0 while nothing is in reach, so after a long approach the first attack
    // comes without a wait.
    cooldown_ -= Time().deltaTime;
    engine::GameObject* form = Target();
    // The 0 for a missing form is only a filler: `follows` is then false and the method returns
    // before the reach test.
    const float distance =
        form ? engine::Vector3::Distance(form->GetTransform().Position(), GetTransform().Position()) : 0.0f;
    const bool follows = form && distance <= sightRange;
    // hunting_ still holds the previous frame's value here, so the clip plays only on the change
    // to following, and again if sight was lost in between.
    if (follows && !hunting_ && voice && alertClip)
        voice->PlayOneShot(alertClip);
    hunting_ = follows;
    if (animator_)
        animator_->SetBool("Walk", follows && distance > attackRange);
    if (!follows) {
        if (agent_)
            agent_->SetStopped(true);
        return;
    }
    if (agent_) {
        agent_->SetStopped(distance <= attackRange);
        // A range of 3 gives 2.4, which puts the agent's own stopping point inside attack reach
        // instead of on its edge.
        agent_->stoppingDistance = attackRange * 0.8f;
        // At the creature's own height: a form in the air (a jump, a robot landing) is still
        // above a point of the ground.
        engine::Vector3 goal = form->GetTransform().Position();
        goal.y = GetTransform().Position().y;
        agent_->SetDestination(goal);
    }
    if (distance <= attackRange && cooldown_ <= 0.0f)
        Attack(*form);
}

void CreatureAgent::TakeDamage(int damage) {
    if (isDead)
        return;
    // With 10 health, a damage of 25 leaves -15 and Die runs within this call.
    currentHealth -= damage;
    if (currentHealth <= 0)
        Die();
}

void CreatureAgent::Attack(engine::GameObject& form) {
    // Set before a receiver is looked for, so an attack that finds none still costs the full
    // interval.
    cooldown_ = attackInterval;
    if (animator_)
        animator_->SetTrigger("Attack");
    if (voice && attackClip)
        voice->PlayOneShot(attackClip);
    // The first component with the operation ends the search, so one attack hits a form at most
    // once, even if several components offer it.
    for (const auto& c : form.Components()) {
        const engine::OperationInfo* op = c->Type().FindOperation(HitMessage);
        if (!op)
            continue;
        NoRefs refs;
        std::function<void()> call;
        const std::string error = op->bind(*c, engine::Json(attackDamage), refs, call);
        if (error.empty())
            call();
        return;
    }
    // The flag limits this to one warning per creature; otherwise it would repeat at each attack.
    if (!warnedNoMessage_) {
        warnedNoMessage_ = true;
        GetWorld().Log().Warning("CreatureAgent on '" + Owner().Name() + "': '" + form.Name() +
                                 "' takes no " + HitMessage);
    }
}

void CreatureAgent::Die() {
    isDead = true;
    if (agent_)
        agent_->SetStopped(true);
    // No more hits land and no weapon locks on: its colliders go with its life.
    std::vector<engine::Collider*> colliders;
    Owner().GetComponentsInChildren(colliders);
    for (engine::Collider* collider : colliders)
        collider->SetEnabled(false);
    if (animator_) {
        animator_->SetBool("Walk", false);
        animator_->SetTrigger("Die");
    }
    if (voice && deathClip)
        voice->PlayOneShot(deathClip);
    // The object lives on for corpseTime, and Update returns at isDead meanwhile.
    GetWorld().Destroy(&Owner(), corpseTime);
}

} // namespace creatures
