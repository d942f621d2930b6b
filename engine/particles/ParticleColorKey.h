#pragma once

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {

// One key of the colour a particle takes over its life, multiplied with its start colour.
struct ParticleColorKey {
    static constexpr const char* TypeName = "ParticleColorKey";
    static void Describe(TypeBuilder<ParticleColorKey>& type) {
        type.Field("time", &ParticleColorKey::time);
        type.Field("color", &ParticleColorKey::color);
    }

    float time = 0.0f; // fraction of the particle's life, 0 at birth, 1 at death
    Color color;       // linear RGBA multiplier
};

// The colour at `t` (0..1 of the life) of keys in rising time order: linear between keys,
// the end keys' colours beyond them, white without keys.
Color EvaluateColor(const std::vector<ParticleColorKey>& keys, float t);

} // namespace engine
