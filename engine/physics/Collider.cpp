/*
 * Moves a collider in and out of its world's physics as it is enabled, disabled, changed or
 * destroyed. A non-null entry_ means it is in, and system_, looked up on enabling, is set by then.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

// The derived part is already gone here, so nothing called from this point may use Shape().
Collider::~Collider() {
    if (entry_)
        system_->Internal().RemoveCollider(*this);
}

void Collider::OnEnable() {
    system_ = PhysicsSystem::Of(GetWorld());
    if (!system_) {
        // Logged once per collider, however often it is enabled.
        if (!warnedNoSystem_)
            GetWorld().Log().Error(Type().name + " on '" + Owner().Name() +
                                   "' has no effect: the world has no physics system");
        warnedNoSystem_ = true;
        return;
    }
    system_->Internal().AddCollider(*this);
}

void Collider::OnDisable() {
    if (entry_)
        system_->Internal().RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    return entry_ && entry_->body ? entry_->body->component : nullptr;
}

void Collider::ShapeChanged() {
    if (!system_ || !IsActiveAndEnabled())
        return;
    auto& world = system_->Internal();
    // Remove before adding, so the collider is never entered twice.
    world.RemoveCollider(*this);
    world.AddCollider(*this);
}

void Collider::Refuse(const char* field, const std::string& why) const {
    refused_.Add(field, why);
    GetWorld().Log().Warning(Type().name + "." + field + " on '" + Owner().Name() + "' refused: " + why);
}

} // namespace engine
