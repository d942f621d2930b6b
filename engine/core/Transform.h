#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a scene object, local to its parent. World values are
// derived through the parent chain on each read (hierarchies here are shallow).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& Owner() const { return *owner_; }

    const Vector3& LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    // Stored at unit length, so children are never skewed or scaled by a rotation written as
    // four raw numbers. A NaN, infinite or zero-length one is refused with a warning naming
    // the object, and the rotation stays as it was.
    void SetLocalRotation(const Quaternion& q);
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); } // degrees, [0,360)
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const; // world space
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;               // world space
    void SetRotation(const Quaternion& world); // normalised or refused as SetLocalRotation
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); } // world, degrees, [0,360)
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const; // world scale, componentwise through the parents

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    // Moves by `delta` in world space (or in own axes when `local`).
    void Translate(const Vector3& delta, bool local = false);
    // Turns by Euler angles (degrees) about own axes, or world axes when `!local`.
    void Rotate(const Vector3& eulerDegrees, bool local = true);
    // Turns so Forward points at `target` (world), keeping +Y up.
    void LookAt(const Vector3& target);

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const {
        return Quaternion::Inverse(Rotation()) * world;
    }

private:
    const Transform* ParentTransform() const;
    // `q` at unit length in `out`, or false (logged) when it is no rotation at all.
    bool Unit(const Quaternion& q, Quaternion& out) const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

} // namespace engine
