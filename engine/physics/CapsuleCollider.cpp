/*
 * Holds a capsule's measures behind checked setters and hands them out through Shape(). A refused
 * value leaves the old one in place and the world untouched; an accepted one is stored before
 * ShapeChanged re-adds the collider.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    DescribeCollider(type);
    type.Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
}

void CapsuleCollider::SetCenter(Vector3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Refuse("center", "it must be finite");
        return;
    }
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // Written as !(radius >= 0) so that NaN is refused too; isfinite then stops positive infinity.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Refuse("radius", std::to_string(radius) + " is not a finite number >= 0");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) {
        Refuse("height", std::to_string(height) + " is not a finite number >= 0");
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Refuse("direction", std::to_string(axis) + " is not an axis (0 X, 1 Y, 2 Z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// Passes the values on as set, even a height below twice the radius. ColliderShape::Capsule
// settles that case: radius 0.5 and height 0.6 at scale 1 give max(0, 0.6 - 1) = 0 between the
// caps, a sphere.
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.center = center_;
    shape.radius = radius_;
    shape.height = height_;
    shape.direction = direction_;
    return shape;
}

} // namespace engine
