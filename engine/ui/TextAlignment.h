/*
 * Defines nine positions of a text in its rectangle, and the table of names through which
 * NamedEnumCodec serves them as a field type.
 */
#pragma once

#include "engine/core/NamedEnumCodec.h"

#include <array>

namespace engine {

// Where a text sits in its rectangle; written in files by the names below.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    Center,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The array size is fixed, so a new position needs both an entry and a higher count; the painter's
// switches would treat it as left and top until extended.
inline constexpr std::array<EnumName<TextAlignment>, 9> TextAlignmentNames{{
    {TextAlignment::UpperLeft, "upperLeft"},
    {TextAlignment::UpperCenter, "upperCenter"},
    {TextAlignment::UpperRight, "upperRight"},
    {TextAlignment::MiddleLeft, "middleLeft"},
    {TextAlignment::Center, "center"},
    {TextAlignment::MiddleRight, "middleRight"},
    {TextAlignment::LowerLeft, "lowerLeft"},
    {TextAlignment::LowerCenter, "lowerCenter"},
    {TextAlignment::LowerRight, "lowerRight"},
}};

template <> struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment, TextAlignmentNames> {};

} // namespace engine
