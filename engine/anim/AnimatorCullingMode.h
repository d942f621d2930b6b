#pragma once

#include "engine/core/NamedEnumCodec.h"

#include <array>

namespace engine {

// What an animator does while no camera shows its object (nor the shadow it casts).
enum class AnimatorCullingMode {
    // Poses its parts every frame, seen or not: for parts that carry colliders, triggers,
    // cameras or anything else the game reads, or that other code moves after the animation.
    AlwaysAnimate,
    // Keeps its states, times, parameters, transitions and events going exactly as if seen,
    // and still sets what parts are shown and any track on its own object, but poses no part
    // below its object until the object can be seen again; then it shows the pose it would
    // have had at once. For parts that only drawing reads.
    CullUpdateTransforms,
};

inline constexpr std::array<EnumName<AnimatorCullingMode>, 2> AnimatorCullingModeNames{{
    {AnimatorCullingMode::AlwaysAnimate, "alwaysAnimate"},
    {AnimatorCullingMode::CullUpdateTransforms, "cullUpdateTransforms"},
}};

template <>
struct FieldCodec<AnimatorCullingMode> : NamedEnumCodec<AnimatorCullingMode, AnimatorCullingModeNames> {};

} // namespace engine
