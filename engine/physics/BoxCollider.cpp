/*
 * Holds a box's centre and size behind checked setters. A setter either refuses the value and
 * keeps the old one, or stores it and has the collider rebuilt in the world.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    DescribeCollider(type);
    type.Property("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(Vector3 center) {
    if (!Finite(center)) {
        Refuse("center", "it must be finite");
        return;
    }
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    // An extent of 0 passes. NaN is caught by Finite, as it is not below 0.
    if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0) {
        std::ostringstream text;
        text << size;
        Refuse("size", text.str() + " has a negative or non-finite extent");
        return;
    }
    // Store first: ShapeChanged re-adds the collider at once.
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.center = center_;
    shape.size = size_;
    return shape;
}

} // namespace engine
