#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along one of the object's axes. A height below twice the
// radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    static constexpr const char* TypeName = "CapsuleCollider";
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center); // local units
    float Radius() const { return radius_; }
    void SetRadius(float radius); // local units, >= 0
    float Height() const { return height_; }
    void SetHeight(float height); // end to end, caps included, local units, >= 0
    int Direction() const { return direction_; }
    void SetDirection(int axis); // 0 X, 1 Y, 2 Z

    ColliderShape Shape() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
