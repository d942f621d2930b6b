#include "engine/particles/ParticleShape.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;

// A unit direction, uniform over the sphere.
Vector3 AnyDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, TwoPi);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

// A distance from the centre, uniform over the volume between (1 - thickness) x radius and
// radius of a shape with `dimensions` (2 for a disc, 3 for a ball).
float Distance(Random& random, float radius, float thickness, int dimensions) {
    const float inner = std::clamp(1.0f - thickness, 0.0f, 1.0f);
    const float u = random.Value();
    if (dimensions == 2)
        return radius * std::sqrt(inner * inner + (1.0f - inner * inner) * u);
    const float inner3 = inner * inner * inner;
    return radius * std::cbrt(inner3 + (1.0f - inner3) * u);
}

} // namespace

ParticleBirth ParticleShape::Sample(Random& random) const {
    switch (type) {
    case ParticleShapeType::Cone: {
        const float phi = random.Range(0.0f, TwoPi);
        const Vector3 around{std::cos(phi), std::sin(phi), 0.0f};
        const float spread = std::clamp(angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
        float tilt = 0.0f;
        float distance = 0.0f;
        if (radius > 0.0f) {
            // Born on the disc, leaning outwards the more the farther from its centre.
            distance = Distance(random, radius, radiusThickness, 2);
            tilt = spread * (distance / radius);
        } else {
            // From a point: uniform over the cap of directions within the angle.
            const float cosTilt = random.Range(std::cos(spread), 1.0f);
            tilt = std::acos(std::clamp(cosTilt, -1.0f, 1.0f));
        }
        const Vector3 direction = around * std::sin(tilt) + Vector3::Forward() * std::cos(tilt);
        return {around * distance, direction};
    }
    case ParticleShapeType::Sphere: {
        const Vector3 direction = AnyDirection(random);
        const float distance = radius > 0.0f ? Distance(random, radius, radiusThickness, 3) : 0.0f;
        return {direction * distance, direction};
    }
    case ParticleShapeType::Point:
    case ParticleShapeType::None:
        break;
    }
    return {Vector3::Zero(), Vector3::Forward()};
}

} // namespace engine
