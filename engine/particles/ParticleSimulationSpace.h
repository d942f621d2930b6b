#pragma once

#include "engine/core/NamedEnumCodec.h"

#include <array>

namespace engine {

// Where live particles stay when the system's object moves.
enum class ParticleSimulationSpace {
    Local, // they move and turn with the object
    World, // they keep their way once born
};

inline constexpr std::array<EnumName<ParticleSimulationSpace>, 2> ParticleSimulationSpaceNames{{
    {ParticleSimulationSpace::Local, "Local"},
    {ParticleSimulationSpace::World, "World"},
}};

template <>
struct FieldCodec<ParticleSimulationSpace>
    : NamedEnumCodec<ParticleSimulationSpace, ParticleSimulationSpaceNames> {};

} // namespace engine
