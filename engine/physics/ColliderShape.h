#pragma once

#include "engine/core/Vector3.h"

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
};

} // namespace engine
