#pragma once

#include "engine/core/Color.h"
#include "engine/core/NamedEnumCodec.h"
#include "engine/core/Vector3.h"

#include <array>
#include <span>

namespace engine {

// How a batch's sprites face the camera.
enum class BillboardMode {
    Billboard, // a square facing the camera, turned by `rotation`
    Stretch,   // a strip from position - axis to position, turned about `axis` to face the camera (tracers)
};

// How a batch's sprites mix with what lies behind them.
enum class BillboardBlend {
    Alpha,    // covers by alpha; drawn far to near
    Additive, // adds light (flashes, fire, sparks); order does not matter
};

inline constexpr std::array<EnumName<BillboardMode>, 2> BillboardModeNames{{
    {BillboardMode::Billboard, "Billboard"},
    {BillboardMode::Stretch, "Stretch"},
}};
inline constexpr std::array<EnumName<BillboardBlend>, 2> BillboardBlendNames{{
    {BillboardBlend::Alpha, "Alpha"},
    {BillboardBlend::Additive, "Additive"},
}};

template <> struct FieldCodec<BillboardMode> : NamedEnumCodec<BillboardMode, BillboardModeNames> {};
template <> struct FieldCodec<BillboardBlend> : NamedEnumCodec<BillboardBlend, BillboardBlendNames> {};

// One soft round sprite, in world space.
struct Billboard {
    Vector3 position;
    float size = 1.0f;     // world units across
    Vector3 axis;          // Stretch: world units from the tail to the head (at position)
    float rotation = 0.0f; // Billboard: degrees about the view direction
    Color color;           // linear RGBA; alpha scales the sprite's coverage
};

// The sprites one source draws this frame, in a single draw call.
struct BillboardBatch {
    std::span<const Billboard> items;
    BillboardMode mode = BillboardMode::Billboard;
    BillboardBlend blend = BillboardBlend::Alpha;
    int layer = 0;  // the source object's layer, against the cameras' culling masks
    Vector3 centre; // world, where the batch sits, for ordering batches far to near
};

} // namespace engine
