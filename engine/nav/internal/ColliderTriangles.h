#pragma once

#include "engine/nav/internal/NavGeometry.h"

namespace engine {
class Collider;
}

namespace engine::nav_detail {

// Adds the collider's world-space surface, as the physics world sees it (the object's
// position, rotation and scale), to `out`. Spheres and capsules become coarse convex
// polyhedra; every triangle faces outwards.
void AppendColliderTriangles(const Collider& collider, NavGeometry& out);

} // namespace engine::nav_detail
