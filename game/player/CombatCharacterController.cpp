/*
 * Drives a body by velocity corrections and times two melee attacks. Awake takes the body and the
 * animation, which the movement and attack methods then use without a check. FixedUpdate steers
 * only if a contact has set `grounded` since the previous step, then clears the flag, so
 * OnCollisionStay has to renew it for every step. Kick and Punch start coroutines that open and
 * close the hit volumes, and OnDisable undoes what a coroutine cut short would leave behind.
 */
#include "game/player/CombatCharacterController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "packages/touchinput/VirtualInput.h"

using engine::Vector3;

namespace {
constexpr int AttackLayer = 3;         // the animation layer an attack silences
constexpr float StaminaRegen = 0.045f; // stamina per second, while grounded
constexpr float KickHitStart = 0.1f;   // s after Kick() that the kick volume opens
constexpr float KickHitLength = 2.0f;  // s the kick volume stays open
constexpr float PunchHitStart = 0.2f;  // s after Punch() that the punch volume opens
constexpr float PunchHitLength = 1.5f; // s the punch volume stays open

// Looks the collider up afresh at each call. The attack sequences rely on the holder being set and
// carrying a sphere collider, since Required() has to yield a reference.
engine::SphereCollider& HitVolume(const engine::Ref<engine::GameObject>& holder) {
    engine::Ref<engine::SphereCollider> volume = holder->GetComponent<engine::SphereCollider>();
    return volume.Required();
}
} // namespace

void CombatCharacterController::Describe(engine::TypeBuilder<CombatCharacterController>& type) {
    type.Field("walkSpeed", &CombatCharacterController::walkSpeed);
    type.Field("gravity", &CombatCharacterController::gravity);
    type.Field("maxVelocityChange", &CombatCharacterController::maxVelocityChange);
    type.Field("onlyJumpOnUntagged", &CombatCharacterController::onlyJumpOnUntagged);
    type.Field("staminaBar", &CombatCharacterController::staminaBar);
    type.Field("Camera", &CombatCharacterController::Camera);
    type.Field("PunchCollider", &CombatCharacterController::PunchCollider);
    type.Field("KickCollider", &CombatCharacterController::KickCollider);
    type.Field("PunchEffect", &CombatCharacterController::PunchEffect);
    type.Field("KickEffect", &CombatCharacterController::KickEffect);
    type.Field("PunchSound", &CombatCharacterController::PunchSound);
    type.Field("KickSound", &CombatCharacterController::KickSound);
    type.Field("effect", &CombatCharacterController::effect);
    type.Field("power1", &CombatCharacterController::power1);
    type.Field("powerPos", &CombatCharacterController::powerPos);
    type.Field("IsKick", &CombatCharacterController::IsKick);
    type.ReadOnly("stamina", &CombatCharacterController::Stamina);
    type.ReadOnly("grounded", &CombatCharacterController::Grounded);
    type.ReadOnly("velocity", &CombatCharacterController::Velocity);
    type.ReadOnly("velocityChange", &CombatCharacterController::VelocityChange);
    type.ReadOnly("rb", &CombatCharacterController::Body);
    type.ReadOnly("Anim", &CombatCharacterController::Animation);
    type.Operation("Jump", &CombatCharacterController::Jump);
    type.Operation("Power1", &CombatCharacterController::Power1);
    type.Operation("GroundEffect", &CombatCharacterController::GroundEffect);
    type.Operation("PowerEffect", &CombatCharacterController::PowerEffect);
    type.Operation("Kick", &CombatCharacterController::Kick);
    type.Operation("Punch", &CombatCharacterController::Punch);
}

void CombatCharacterController::Awake() {
    // Physics never turns the robot, and it brings its own gravity.
    rb = Owner().GetComponent<engine::Rigidbody>();
    rb->SetFreezeRotation(true);
    rb->SetUseGravity(false);
    Anim = Owner().GetComponent<engine::Animator>();
    // A slider assigned beforehand wins over the search by name. If neither gives one the
    // reference stays empty, and Update then skips the display.
    if (!staminaBar)
        if (engine::GameObject* bar = GetWorld().Find("StaminaBar"))
            staminaBar = bar->GetComponent<engine::Slider>();
}

void CombatCharacterController::Update() {
    if (engine::Slider* bar = staminaBar.Get())
        bar->SetValue(stamina);
    // FixedUpdate adds stamina without a bound, so the 0..1 range is restored here, once per
    // frame.
    if (stamina >= 1.0f)
        stamina = 1.0f;
    else if (stamina <= 0.0f)
        stamina = 0.0f;
}

void CombatCharacterController::FixedUpdate() {
    const float dt = Time().deltaTime;
    engine::Rigidbody& body = *rb;
    // Off the ground there is no steering, turning or stamina gain: this method then adds gravity
    // alone and the body keeps its momentum.
    if (grounded) {
        // Without the input system both axes read 0, which makes the target velocity zero and so
        // brakes the robot instead of letting it coast.
        const auto* axes = GetWorld().GetSystem<touchinput::VirtualInput>();
        const float h = axes ? axes->GetAxis("Horizontal") : 0.0f;
        const float v = axes ? axes->GetAxis("Vertical") : 0.0f;
        Anim->SetFloat("AxisX", h);
        Anim->SetFloat("AxisY", v);

        // Not normalised: a diagonal deflection walks faster than walkSpeed.
        const Vector3 targetVelocity = GetTransform().TransformDirection({h, 0.0f, v}) * walkSpeed;

        // Turned after the target is taken, so the target uses the previous step's heading.
        Vector3 heading = Camera->GetTransform().Forward();
        // Dropping the vertical part keeps the robot upright when the camera looks up or down.
        heading.y = 0.0f;
        GetTransform().SetRotation(engine::Quaternion::LookRotation(heading));

        velocity = body.Velocity();
        // The correction is the gap between the wanted and the actual velocity, so it brakes as
        // well as accelerates. With a target of 6 along x, a body at 2 gets +4 in full; a body at
        // -8 has a gap of 14, which the default bound cuts to 10, leaving the rest to later steps.
        velocityChange = targetVelocity - velocity;
        velocityChange.x = engine::Mathf::Clamp(velocityChange.x, -maxVelocityChange, maxVelocityChange);
        velocityChange.z = engine::Mathf::Clamp(velocityChange.z, -maxVelocityChange, maxVelocityChange);
        // Vertical speed belongs to gravity and contacts; a correction here would work against
        // both at every grounded step.
        velocityChange.y = 0.0f;
        body.AddForce(velocityChange, engine::ForceMode::VelocityChange);

        // At 0.045 per second an empty bar needs about 22 seconds on the ground to fill.
        stamina += dt * StaminaRegen;
    }
    // Multiplied by the mass so that the acceleration equals `gravity` for a body of any weight.
    // It is applied in the air too.
    body.AddForce({0.0f, -gravity * body.Mass(), 0.0f});
    // Cleared only after this step has used it; if no contact sets it again, the next step treats
    // the robot as airborne.
    grounded = false;
}

void CombatCharacterController::OnDisable() {
    ResetAttacks();
}

// Hiding the robot (a transformation, a death) ends its timed sequences without their last
// steps, so an attack cut short would leave its volume open and its flags set: every later
// punch would count as a kick. The robot comes back at rest instead.
void CombatCharacterController::ResetAttacks() {
    // The holders may be unset or lack a collider here, so each is tested rather than passed to
    // HitVolume.
    for (const auto* holder : {&KickCollider, &PunchCollider})
        if (engine::GameObject* object = holder->Get())
            if (auto* volume = object->GetComponent<engine::SphereCollider>())
                volume->SetEnabled(false);
    IsKick = false;
    // Empty until Awake has run.
    if (engine::Animator* animation = Anim.Get()) {
        animation->SetBool("Attack1", false);
        animation->SetBool("Attack2", false);
        animation->SetLayerWeight(AttackLayer, 1.0f);
    }
}

void CombatCharacterController::OnCollisionStay(const engine::Collision& collision) {
    // The direction of the contact plays no part. With onlyJumpOnUntagged set, a contact that
    // names no object does not count.
    if (!onlyJumpOnUntagged || (collision.gameObject && collision.gameObject->CompareTag("Untagged")))
        grounded = true;
}

void CombatCharacterController::Jump() {
    Anim->SetTrigger("JumpLong");
}

void CombatCharacterController::Power1() {
    Anim->SetTrigger("Power1");
}

void CombatCharacterController::GroundEffect() {
    effect->SetActive(true);
}

void CombatCharacterController::PowerEffect() {
    const engine::Transform& at = powerPos->GetTransform();
    engine::Instantiate(GetWorld(), *power1, at.Position(), at.Rotation());
}

// IsKick goes up at once, before the volume opens, so it already holds when the first contact can
// come. The layer stays silenced until the sequence ends.
void CombatCharacterController::Kick() {
    IsKick = true;
    Anim->SetLayerWeight(AttackLayer, 0.0f);
    Anim->SetBool("Attack2", true);
    StartCoroutine(KickAnimCompleted());
}

void CombatCharacterController::Punch() {
    Anim->SetLayerWeight(AttackLayer, 0.0f);
    Anim->SetBool("Attack1", true);
    StartCoroutine(PunchAnimCompleted());
}

// Each kick runs its own sequence; the first to finish resets the shared flags even while
// a later kick still plays.
engine::Routine CombatCharacterController::KickAnimCompleted() {
    // Sound and volume start together, 0.1 s after Kick(); the volume closes and the flags fall at
    // 0.1 + 2.0 = 2.1 s.
    co_await engine::Wait(KickHitStart);
    KickSound->Play();
    HitVolume(KickCollider).SetEnabled(true);
    co_await engine::Wait(KickHitLength);
    HitVolume(KickCollider).SetEnabled(false);
    Anim->SetBool("Attack2", false);
    Anim->SetLayerWeight(AttackLayer, 1.0f);
    IsKick = false;
}

// Runs from 0.2 s to 0.2 + 1.5 = 1.7 s after Punch(). It leaves IsKick alone, which only the
// kick's sequence and ResetAttacks clear.
engine::Routine CombatCharacterController::PunchAnimCompleted() {
    co_await engine::Wait(PunchHitStart);
    PunchSound->Play();
    HitVolume(PunchCollider).SetEnabled(true);
    co_await engine::Wait(PunchHitLength);
    Anim->SetBool("Attack1", false);
    Anim->SetLayerWeight(AttackLayer, 1.0f);
    HitVolume(PunchCollider).SetEnabled(false);
}
