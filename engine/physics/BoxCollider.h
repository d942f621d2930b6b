#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around `center`, `size` along the object's axes.
class BoxCollider : public Collider {
public:
    static constexpr const char* TypeName = "BoxCollider";
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center); // local units
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size); // full extents, local units, each >= 0

    ColliderShape Shape() const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

} // namespace engine
