#pragma once

#include "engine/core/Vector3.h"

#include <algorithm>
#include <vector>

namespace engine {

// The primitive a collider hands the physics world, in its object's own axes and before
// the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vector3 center;                                 // offset from the object's origin
    Vector3 size{1, 1, 1};                          // box: full extents
    float radius = 0.5f;                            // sphere and capsule
    float height = 2.0f;                            // capsule: end to end, caps included
    int direction = 1;                              // capsule axis: 0 X, 1 Y, 2 Z
    const std::vector<Vector3>* vertices = nullptr; // mesh
    const std::vector<int>* triangles = nullptr;    // mesh: index triples into vertices

    // A capsule as the object's scale makes it: the caps take the largest scale across
    // the axis, the length the scale along it.
    struct ScaledCapsule {
        int axis = 1;      // 0 X, 1 Y, 2 Z
        float radius = 0;  // world units
        float between = 0; // world units between the two caps' centres, 0 or more
    };
    // `scale`: the object's world scale, each part 0 or more.
    ScaledCapsule Capsule(Vector3 scale) const {
        ScaledCapsule c;
        c.axis = std::clamp(direction, 0, 2);
        const float along = c.axis == 0 ? scale.x : (c.axis == 1 ? scale.y : scale.z);
        const float across = c.axis == 0   ? std::max(scale.y, scale.z)
                             : c.axis == 1 ? std::max(scale.x, scale.z)
                                           : std::max(scale.x, scale.y);
        c.radius = radius * across;
        c.between = std::max(0.0f, height * along - 2.0f * c.radius);
        return c;
    }
};

} // namespace engine
