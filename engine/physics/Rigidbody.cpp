/*
 * Holds a body's settings and passes them, with velocities, forces and poses, to its Bullet body.
 * entry_ decides the path: while it is set, reads and writes of motion go to Bullet, and otherwise
 * the stored velocities and the object's Transform stand in. Setters store a value and then call
 * Reconfigure, while forces and moves are only noted in the entry for the coming step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameTime.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <cmath>

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Turns a force or acceleration that lasts one step into a change of momentum or velocity.
constexpr float kStep = GameTime::FixedDeltaTime;
} // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& type) {
    type.Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .Property("useGravity", &Rigidbody::UseGravity, &Rigidbody::SetUseGravity)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetIsKinematic)
        .Property("freezeRotation", &Rigidbody::FreezeRotation, &Rigidbody::SetFreezeRotation)
        .Property("neverSleeps", &Rigidbody::NeverSleeps, &Rigidbody::SetNeverSleeps)
        .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity)
        .Property("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity)
        .Check(&Rigidbody::CheckFields)
        .ReadOnly("isSleeping", &Rigidbody::IsSleeping)
        .Operation("WakeUp", &Rigidbody::WakeUp);
}

Rigidbody::~Rigidbody() {
    if (entry_)
        system_->Internal().RemoveBody(*this, false);
}

void Rigidbody::OnEnable() {
    system_ = PhysicsSystem::Of(GetWorld());
    if (!system_) {
        if (!warnedNoSystem_)
            GetWorld().Log().Error("Rigidbody on '" + Owner().Name() +
                                   "' has no effect: the world has no physics system");
        warnedNoSystem_ = true;
        return;
    }
    system_->Internal().AddBody(*this);
}

// entry_ is null if no physics system was found at enabling, so this test also covers a null
// system_.
void Rigidbody::OnDisable() {
    if (entry_)
        system_->Internal().RemoveBody(*this, true);
}

void Rigidbody::Refuse(const char* field, const std::string& why) const {
    refused_.Add(field, why);
    GetWorld().Log().Warning(std::string("Rigidbody.") + field + " on '" + Owner().Name() +
                             "' refused: " + why);
}

// Must run after the field is stored, since the world configures the body from this component.
// Outside the world the fields alone keep the setting.
void Rigidbody::Reconfigure() {
    if (entry_)
        system_->Internal().Configure(*entry_);
}

void Rigidbody::SetMass(float mass) {
    // Written as !(mass > 0) so that NaN, which fails every comparison, is refused too. AddForce
    // divides by the mass, so 0 cannot be let in.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Refuse("mass", std::to_string(mass) + " is not a finite number above 0");
        return;
    }
    mass_ = mass;
    Reconfigure();
}

void Rigidbody::SetDrag(float drag) {
    // As with the mass, the negated comparison catches NaN, but 0 is valid here and means no
    // damping.
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Refuse("drag", std::to_string(drag) + " is not a finite number >= 0");
        return;
    }
    drag_ = drag;
    Reconfigure();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        Refuse("angularDrag", std::to_string(drag) + " is not a finite number >= 0");
        return;
    }
    angularDrag_ = drag;
    Reconfigure();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_)
        return;
    useGravity_ = use;
    Reconfigure();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    // Clears the stored velocities, so a body switched while outside the world does not keep an
    // old motion for later.
    if (kinematic) {
        velocity_ = {};
        angularVelocity_ = {};
    }
    Reconfigure();
}

void Rigidbody::SetNeverSleeps(bool never) {
    if (never == neverSleeps_)
        return;
    neverSleeps_ = never;
    Reconfigure();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_)
        return;
    freezeRotation_ = freeze;
    // The stored spin is dropped for good: unfreezing does not bring it back.
    if (freeze)
        angularVelocity_ = {};
    Reconfigure();
}

Vector3 Rigidbody::Velocity() const {
    return entry_ ? FromBt(entry_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (isKinematic_)
        return;
    if (!entry_) {
        velocity_ = velocity;
        return;
    }
    entry_->body->setLinearVelocity(ToBt(velocity));
    // A sleeping body would hold the new velocity without moving, so a nonzero one wakes it.
    // Setting zero lets it sleep on.
    if (velocity != Vector3{})
        entry_->body->activate();
}

Vector3 Rigidbody::AngularVelocity() const {
    return entry_ ? FromBt(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (isKinematic_ || freezeRotation_)
        return;
    if (!entry_) {
        angularVelocity_ = velocity;
        return;
    }
    entry_->body->setAngularVelocity(ToBt(velocity));
    if (velocity != Vector3{})
        entry_->body->activate();
}

// Calls add up until the step. With mass 2 and a force of 10, Impulse adds 5 units/s,
// VelocityChange 10, Force 5 * kStep and Acceleration 10 * kStep. The mass is the one at the time
// of the call.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!entry_ || isKinematic_)
        return;
    switch (mode) {
    case ForceMode::Force:
        entry_->pendingVelocity += force * (kStep / mass_);
        break;
    case ForceMode::Acceleration:
        entry_->pendingVelocity += force * kStep;
        break;
    case ForceMode::Impulse:
        entry_->pendingVelocity += force / mass_;
        break;
    case ForceMode::VelocityChange:
        entry_->pendingVelocity += force;
        break;
    }
}

// Force and Impulse depend on the body's inertia, so they gather as angular impulse; the other two
// modes are changes of spin and gather separately, with no inertia involved.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!entry_ || isKinematic_)
        return;
    switch (mode) {
    case ForceMode::Force:
        entry_->pendingAngularImpulse += torque * kStep;
        break;
    case ForceMode::Acceleration:
        entry_->pendingSpin += torque * kStep;
        break;
    case ForceMode::Impulse:
        entry_->pendingAngularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        entry_->pendingSpin += torque;
        break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm starts at the body's origin. A force (0, 0, 10) applied one unit along +X
    // gives the torque (0, -10, 0), and a force at the origin gives none.
    AddTorque(Vector3::Cross(position - Position(), force), mode);
}

// In the world this only records a target, so Position() still returns the old place until the
// step, and a second call before then replaces the first.
void Rigidbody::MovePosition(Vector3 position) {
    if (!entry_) {
        GetTransform().SetPosition(position);
        return;
    }
    entry_->movePosition = true;
    entry_->targetPosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!entry_) {
        GetTransform().SetRotation(rotation);
        return;
    }
    // Has its own flag, so a body can be turned without being given a target position, and the
    // reverse.
    entry_->moveRotation = true;
    entry_->targetRotation = rotation;
}

Vector3 Rigidbody::Position() const {
    return entry_ ? FromBt(entry_->body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return entry_ ? FromBt(entry_->body->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

// A body outside the world counts as not sleeping.
bool Rigidbody::IsSleeping() const {
    return entry_ && !entry_->body->isActive();
}

void Rigidbody::WakeUp() {
    // True forces the activation for kinematic bodies as well, which a plain activate() skips.
    if (entry_)
        entry_->body->activate(true);
}

} // namespace engine
