/*
 * Stores only values local to the parent and works out world values by recursing up the parent
 * chain, so moving a parent needs no update of its children. World setters convert their input
 * into the parent's space before storing it. Rotation setters pass through Unit first, which keeps
 * the stored quaternion at unit length, as Inverse and the point conversions expect.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) {
        // An axis scaled to 0 has lost its coordinate, so 0 stands in for it and no infinity or
        // NaN spreads from the division.
        return b == 0.0f ? 0.0f : a / b;
    };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
} // namespace

const Transform* Transform::ParentTransform() const {
    GameObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

bool Transform::Unit(const Quaternion& q, Quaternion& out) const {
    const bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    // Scaled by the largest part first, so huge finite numbers do not overflow the length.
    // (Finite, so a plain comparison picks it: this runs for every rotation an animation sets.)
    const float largest =
        finite ? std::max(std::max(std::fabs(q.x), std::fabs(q.y)), std::max(std::fabs(q.z), std::fabs(q.w)))
               : 0.0f;
    if (largest > 0.0f) {
        const float s = 1.0f / largest;
        const Quaternion scaled{q.x * s, q.y * s, q.z * s, q.w * s};
        // A quaternion already at length 1 is kept bit for bit, so setting it again causes no
        // drift. For huge values the dot product overflows to infinity, which is not 1, and the
        // scaled copy is used.
        out = Quaternion::Dot(q, q) == 1.0f ? q : scaled.Normalized();
        return true;
    }
    std::ostringstream text;
    text << "'" << owner_->Name() << "': rotation " << q << " refused: "
         << (finite ? "all four numbers are 0, which is no rotation" : "it holds a number that is not finite")
         << "; the rotation stays as it was";
    owner_->GetWorld().Log().Warning(text.str());
    return false;
}

void Transform::SetLocalRotation(const Quaternion& q) {
    Quaternion unit;
    if (Unit(q, unit))
        localRotation_ = unit;
}

void Transform::SetRotation(const Quaternion& world) {
    Quaternion unit;
    if (!Unit(world, unit))
        return;
    const Transform* parent = ParentTransform();
    // World rotation is parent * local, so the parent's inverse goes on the left: under a parent
    // turned 90 degrees about Y, a world turn of 120 about Y stores 30.
    localRotation_ = parent ? Quaternion::Inverse(parent->Rotation()) * unit : unit;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& delta, bool local) {
    // Only rotation is applied to a local delta, so the object's scale doesn't change the distance
    // moved.
    SetPosition(Position() + (local ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool local) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    // The order picks the axes: a turn on the right acts about the object's own axes, one on the
    // left about the world's.
    if (local)
        SetLocalRotation(localRotation_ * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vector3& target) {
    const Vector3 direction = target - Position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (direction.SqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(direction));
}

// Points go through each level's own scale, rotation and position in turn: the lossy world
// scale alone misplaces them when a parent's non-uniform scale sits above a turned child.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    const Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    const Transform* parent = ParentTransform();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Transform* parent = ParentTransform();
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, outermost parent first. Unrotated, with scale 2 and
    // position 10, local 3 maps to 16, and (16 - 10) / 2 gives 3 back.
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

} // namespace engine
