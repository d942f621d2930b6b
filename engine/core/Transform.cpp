#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    auto div = [](float a, float b) {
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

void Transform::SetRotation(const Quaternion& world) {
    const Transform* parent = ParentTransform();
    localRotation_ = parent ? Quaternion::Inverse(parent->Rotation()) * world : world;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

void Transform::Translate(const Vector3& delta, bool local) {
    SetPosition(Position() + (local ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool local) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (local)
        localRotation_ = localRotation_ * turn;
    else
        SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vector3& target) {
    const Vector3 direction = target - Position();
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
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

} // namespace engine
