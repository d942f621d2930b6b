/*
 * Runs a fixed turret that tracks the player's active form, fires missiles at a set interval and
 * counts as one objective when destroyed. Update measures the distance, then either lets the head
 * spin or aims it and fires. Firing clears shootMissile and schedules Shoot, which sets it again,
 * so that flag paces the gun. Health takes damage and, at the killing hit, sets isDead, stops the
 * re-arming and schedules Delay, which lowers the objective count and hides the turret.
 */
#include "game/opponents/TurretsAI.h"

#include "engine/core/Logger.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/TemplatePool.h"
#include "game/level/LevelManager.h"
#include "packages/effects/Spinner.h"
#include "packages/minimap/MinimapMarker.h"

#include <cmath>
#include <string>

namespace {
constexpr const char* ShootCall = "Shoot";
constexpr const char* DelayCall = "Delay";
constexpr float ExplosionLife = 3.0f; // s the destruction's explosion stays
constexpr float CountDelay = 1.0f;    // s from the killing hit to the objective count
constexpr float DefaultHealth = 20.0f;
} // namespace

void TurretsAI::Describe(engine::TypeBuilder<TurretsAI>& type) {
    type.Field("missile", &TurretsAI::missile)
        .Field("missileSP", &TurretsAI::missileSP)
        .Field("rangeTurret", &TurretsAI::rangeTurret)
        .Field("delayTime", &TurretsAI::delayTime)
        .Field("health", &TurretsAI::health)
        .Field("explosion", &TurretsAI::explosion)
        .Field("tarPos", &TurretsAI::tarPos)
        .Field("dis", &TurretsAI::dis)
        .Field("range", &TurretsAI::range)
        .Field("mis", &TurretsAI::mis)
        .Field("exp", &TurretsAI::exp)
        .Field("shootMissile", &TurretsAI::shootMissile)
        .Field("isDead", &TurretsAI::isDead);
    type.Operation("Health", &TurretsAI::Health);
    type.Operation("Shoot", &TurretsAI::Shoot);
    type.Operation("Delay", &TurretsAI::Delay);
}

void TurretsAI::Awake() {
    pool_ = engine::TemplatePool::Of(GetWorld());
    // Set-up faults are named once, when the turret's level is shown; the turret then stays
    // harmless but can still be destroyed and counted, so the level can be finished.
    auto who = [this] {
        return "TurretsAI on '" + Owner().Name() + "'";
    };
    if (!Head())
        GetWorld().Log().Error(
            who() + ": has no head (the first child of its first child); it neither aims nor fires");
    // Written as a negated comparison so that NaN is caught too; infinity needs the second test.
    // Exactly 0 is accepted.
    if (!(health >= 0.0f) || !std::isfinite(health)) {
        GetWorld().Log().Error(who() + ": health must be 0 or more, got " + std::to_string(health) +
                               "; it starts at " + std::to_string(DefaultHealth));
        health = DefaultHealth;
    }
    if (!missile || !missileSP)
        GetWorld().Log().Error(who() +
                               ": needs a missile template and a muzzle (missileSP); it does not fire");
    if (!explosion)
        GetWorld().Log().Warning(who() + ": has no explosion template; its destruction shows none");
    if (!(delayTime > 0.0f))
        GetWorld().Log().Warning(who() + ": delayTime " + std::to_string(delayTime) +
                                 " re-arms the gun every frame");
}

engine::GameObject* TurretsAI::Head() const {
    engine::GameObject* base = Owner().ChildCount() > 0 ? Owner().Child(0) : nullptr;
    return base && base->ChildCount() > 0 ? base->Child(0) : nullptr;
}

// The head's spinner is looked up again only when the head changes or the spinner is gone,
// not every frame.
void TurretsAI::SetSpinning(engine::GameObject& head, bool spinning) {
    if (&head != spinnerHead_ || !spinner_) {
        spinnerHead_ = &head;
        spinner_ = head.GetComponent<effects::Spinner>();
    }
    if (effects::Spinner* spinner = spinner_.Get())
        spinner->SetEnabled(spinning);
}

void TurretsAI::Update() {
    // An empty tarPos keeps the turret idle: the refresh below only replaces a target that is
    // already set.
    if (!tarPos)
        return;
    // Taken again only when the player's form changed, not copied every frame.
    const engine::Ref<engine::GameObject>& player = LevelManager::Instance()->PlayerMain;
    if (tarPos != player)
        tarPos = player;
    const engine::Vector3 target = tarPos->GetTransform().Position();
    dis = target - GetTransform().Position();
    // Squared length, so rangeTurret is compared as a squared distance: a value of 400 reaches 20
    // units.
    range = dis.SqrMagnitude();
    engine::GameObject* head = Head();
    if (!head)
        return;
    if (!(range < rangeTurret)) {
        SetSpinning(*head, true);
        return;
    }
    head->GetTransform().LookAt(target);
    // The spinner must be off while aiming, or it would go on turning the head away from the
    // target.
    SetSpinning(*head, false);
    if (shootMissile && !isDead) {
        // Cleared before the re-arm is scheduled, so one shot leaves per delayTime. The timer runs
        // on when the player leaves range, so the gun can be ready at once on return.
        shootMissile = false;
        const engine::Transform& muzzle = missileSP->GetTransform();
        // The muzzle's rotation sets the flight path, since a Missile launches along its own
        // forward direction.
        mis = pool_ ? &pool_->Take(*missile, muzzle.Position(), muzzle.Rotation())
                    : &engine::Instantiate(GetWorld(), *missile, muzzle.Position(), muzzle.Rotation());
        Invoke(
            ShootCall, [this] { Shoot(); }, delayTime);
    }
}

void TurretsAI::Health(float damageValue) {
    health -= damageValue;
    // Exactly 0 destroys: 20 health minus a hit of 20 passes this test. Later hits still lower
    // health but stop at isDead, so the objective is counted once.
    if (health > 0.0f || isDead)
        return;
    // Drops a pending re-arm, so shootMissile is not set again after death.
    CancelInvoke(ShootCall);
    isDead = true;
    if (engine::Template* effect = explosion.Get()) {
        const engine::Transform& at = GetTransform();
        exp = &engine::Instantiate(GetWorld(), *effect, at.Position(), at.Rotation());
        GetWorld().Destroy(exp.Get(), ExplosionLife);
    }
    Invoke(
        DelayCall, [this] { Delay(); }, CountDelay);
}

void TurretsAI::Shoot() {
    shootMissile = true;
}

void TurretsAI::Delay() {
    LevelManager& driver = *LevelManager::Instance();
    // Lowered before OnLevelCheck, so the check sees the new count.
    driver.Objectives -= 1;
    driver.OnLevelCheck();
    if (auto* marker = Owner().GetComponent<minimap::MinimapMarker>())
        marker->Remove();
    // Deactivated rather than destroyed, after the marker has been removed.
    Owner().SetActive(false);
}
