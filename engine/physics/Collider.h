#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RefusedFields.h"

#include <string>

namespace engine {

class PhysicsSystem;
class Rigidbody;
namespace physics_detail {
class PhysicsWorld;
struct ColliderEntry;
} // namespace physics_detail

// Base of the shapes that take part in physics. A collider moves with the nearest Rigidbody
// on its object or above it; without one it is static. It joins the world when enabled on
// an active object and leaves it when disabled, deactivated or destroyed. The object's
// scale is read when the collider joins or its shape changes.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and pushes nothing.
    void SetIsTrigger(bool trigger);
    // The body this collider moves with; null while static or out of the world.
    Rigidbody* AttachedRigidbody() const;
    // True while the collider takes part in the physics world.
    bool InWorld() const { return entry_ != nullptr; }

    // The primitive, in the object's axes before its scale.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Call after a value behind Shape() changed: the collider is rebuilt in the world.
    void ShapeChanged();
    // Logs a refused value, naming the collider, its object and the field; a file that gave
    // it is refused when read (CheckFields).
    void Refuse(const char* field, const std::string& why) const;
    // The refusals of the values a file set (the type check).
    void CheckFields(std::vector<std::string>& problems) const { refused_.Report(problems); }

    template <class T> static void DescribeCollider(TypeBuilder<T>& type) {
        type.Property("enabled", &Component::Enabled, &Component::SetEnabled);
        type.Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
        type.Check(&Collider::CheckFields);
    }

private:
    friend class physics_detail::PhysicsWorld;

    bool isTrigger_ = false;
    bool warnedNoSystem_ = false;
    mutable RefusedFields refused_;
    physics_detail::ColliderEntry* entry_ = nullptr; // set by the world while in it
    PhysicsSystem* system_ = nullptr;
};

} // namespace engine
