#pragma once

#include "engine/core/NamedEnumCodec.h"

#include <array>

namespace engine {

// How an image shows its fill amount; `None` draws the whole picture whatever the amount.
enum class FillMethod {
    None,
    Horizontal, // from the left edge
    Vertical,   // from the bottom edge
    Radial360,  // clockwise from the top
};

inline constexpr std::array<EnumName<FillMethod>, 4> FillMethodNames{{
    {FillMethod::None, "none"},
    {FillMethod::Horizontal, "horizontal"},
    {FillMethod::Vertical, "vertical"},
    {FillMethod::Radial360, "radial360"},
}};

template <> struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod, FillMethodNames> {};

} // namespace engine
