#pragma once

#include "engine/core/Reflection.h"

namespace engine {

// How a system's particles meet the physics world. Each frame every particle's path (from
// where it was to where it moves) is cast against the colliders whose layer passes
// `collidesWith`; a particle whose centre comes within `radius` of one collides there.
struct ParticleCollision {
    static constexpr const char* TypeName = "ParticleCollision";
    static void Describe(TypeBuilder<ParticleCollision>& type) {
        type.Field("enabled", &ParticleCollision::enabled);
        type.Field("collidesWith", &ParticleCollision::collidesWith);
        type.Field("radius", &ParticleCollision::radius);
        type.Field("bounce", &ParticleCollision::bounce);
        type.Field("dampen", &ParticleCollision::dampen);
        type.Field("lifetimeLoss", &ParticleCollision::lifetimeLoss);
        type.Field("sendCollisionMessages", &ParticleCollision::sendCollisionMessages);
        type.Field("collideWithTriggers", &ParticleCollision::collideWithTriggers);
    }

    bool enabled = false;
    int collidesWith = -1;             // layer mask: a collider takes part when mask & (1 << its layer)
    float radius = 0.0f;               // world units, 0 or more
    float bounce = 0.0f;               // share of the speed into the surface that comes back, 0..1
    float dampen = 0.0f;               // share of the speed lost at each hit, 0..1
    float lifetimeLoss = 1.0f;         // share of its lifetime a particle loses at each hit, 0..1; 1 kills it
    bool sendCollisionMessages = true; // OnParticleCollision to both sides
    bool collideWithTriggers = false;  // trigger colliders stop particles too
};

} // namespace engine
