/*
 * Drives a character from the virtual input's axes in the physics step. FixedUpdate stores the
 * input, passes it to the animator with the result of the ground test, and then moves the rigid
 * body unless root motion is on. Awake has to find the body and the animator first, as they are
 * used without a check.
 */
#include "game/player/CharacterController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "packages/touchinput/VirtualInput.h"

void CharacterController::Describe(engine::TypeBuilder<CharacterController>& type) {
    type.Field("Human", &CharacterController::Human);
    type.Field("Flyingchar", &CharacterController::Flyingchar);
    type.Field("Type", &CharacterController::Type);
    type.Field("Rb", &CharacterController::Rb);
    type.Field("Anim", &CharacterController::Anim);
    type.Field("GroundLayer", &CharacterController::GroundLayer);
    type.ReadOnly("MoveInputs", &CharacterController::LastInputs);
    type.ReadOnly("GroundDistance", &CharacterController::GroundReach);
}

void CharacterController::Awake() {
    // Replaces any body or animator set in the fields with the owner's own.
    Rb = Owner().GetComponent<engine::Rigidbody>();
    Anim = Owner().GetComponent<engine::Animator>();
}

void CharacterController::FixedUpdate() {
    const auto* axes = GetWorld().GetSystem<touchinput::VirtualInput>();
    // Without an input system the input is zero, so the animator is told to stand still.
    MoveInputs = axes ? engine::Vector3{axes->GetAxisRaw("Horizontal"), 0.0f, axes->GetAxisRaw("Vertical")}
                      : engine::Vector3{};
    Anim->SetFloat("VelocityX", MoveInputs.x);
    // The input's forward part lies in z, since y is the world's up axis; the animator's
    // "VelocityY" takes that z.
    Anim->SetFloat("VelocityY", MoveInputs.z);
    Anim->SetBool("Grounded", IsGrounded());
    Jump();
    if (Anim->applyRootMotion)
        return;
    const float dt = Time().deltaTime;
    // Normalizing keeps diagonals from being faster: (1, 0, 1) has length 1.41 and is cut to 1.
    // The direction is along the world axes, whichever way the character faces.
    Rb->MovePosition(Rb->Position() + MoveInputs.Normalized() * Human.Speed * dt);
}

bool CharacterController::IsGrounded() const {
    const auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    if (!physics)
        return false;
    engine::RaycastHit hit;
    return physics->Raycast(GetTransform().Position(), engine::Vector3::Down(),
                            engine::PhysicsSystem::Infinity, engine::PhysicsSystem::DefaultRaycastLayers,
                            hit);
}

void CharacterController::Jump() const {
    // The button is polled and the ground tested, but no jump is made yet; Human.JumpForce
    // and Human.Gravity are kept for it.
    const auto* axes = GetWorld().GetSystem<touchinput::VirtualInput>();
    if (axes && axes->GetButtonDown("Jump"))
        static_cast<void>(IsGrounded());
}
