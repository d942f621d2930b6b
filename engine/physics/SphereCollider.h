#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    static constexpr const char* TypeName = "SphereCollider";
    static void Describe(TypeBuilder<SphereCollider>& type);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center); // local units
    float Radius() const { return radius_; }
    void SetRadius(float radius); // local units, >= 0

    ColliderShape Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

} // namespace engine
