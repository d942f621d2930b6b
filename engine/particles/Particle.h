#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace engine {

// One live particle. Positions and velocities are in the system's simulation space: world
// axes, or the system's own (position and rotation, without scale) when it simulates locally.
struct Particle {
    Vector3 position;
    Vector3 velocity;      // units/s
    float age = 0.0f;      // seconds lived
    float lifetime = 1.0f; // seconds it lives in all
    float size = 1.0f;     // world units across, at birth
    float rotation = 0.0f; // degrees about the view direction (billboards)
    Color color;           // at birth
};

} // namespace engine
