#pragma once

#include "engine/core/NamedEnumCodec.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Vector3.h"

#include <array>

namespace engine {

// Where particles are born and which way they set off, in the system's own axes (+Z forward).
enum class ParticleShapeType {
    None,   // no shape: a system that names none emits nothing and says so in the log
    Cone,   // from a disc of `radius` facing +Z, spreading up to `angle` from +Z
    Sphere, // from inside a ball of `radius`, outwards from its centre
    Point,  // from the system's origin, straight along +Z
};

inline constexpr std::array<EnumName<ParticleShapeType>, 4> ParticleShapeTypeNames{{
    {ParticleShapeType::None, "None"},
    {ParticleShapeType::Cone, "Cone"},
    {ParticleShapeType::Sphere, "Sphere"},
    {ParticleShapeType::Point, "Point"},
}};

template <>
struct FieldCodec<ParticleShapeType> : NamedEnumCodec<ParticleShapeType, ParticleShapeTypeNames> {};

// A birth place and a unit direction, in the system's axes.
struct ParticleBirth {
    Vector3 position;
    Vector3 direction;
};

struct ParticleShape {
    static constexpr const char* TypeName = "ParticleShape";
    static void Describe(TypeBuilder<ParticleShape>& type) {
        type.Field("type", &ParticleShape::type);
        type.Field("angle", &ParticleShape::angle);
        type.Field("radius", &ParticleShape::radius);
        type.Field("radiusThickness", &ParticleShape::radiusThickness);
    }

    ParticleShapeType type = ParticleShapeType::None;
    float angle = 25.0f; // Cone: degrees from +Z, 0..90
    float radius = 1.0f; // Cone: the disc's radius; Sphere: the ball's; world units, 0 or more
    float radiusThickness =
        1.0f; // share of the radius, from the rim inwards, that emits: 1 all, 0 the rim only

    // One birth drawn from `random`.
    ParticleBirth Sample(Random& random) const;
};

} // namespace engine
