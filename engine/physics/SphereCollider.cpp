/*
 * Keeps a sphere's centre and radius behind setters that test a value before storing it, and
 * copies both into a ColliderShape in local units. A refused value leaves the old one in place and
 * never reaches ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    DescribeCollider(type);
    type.Property("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
}

void SphereCollider::SetCenter(Vector3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Refuse("center", "it must be finite");
        return;
    }
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // Zero passes. NaN fails both tests, positive infinity only the second.
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Refuse("radius", std::to_string(radius) + " is not a finite number >= 0");
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.center = center_;
    shape.radius = radius_;
    return shape;
}

} // namespace engine
