/*
 * Holds a particle's start value as two bounds and converts it to and from scene JSON. Both
 * accepted forms end up as the same pair, and equal bounds are written back as a plain number, so
 * [2, 2] is saved as 2.
 */
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

#include <cmath>
#include <string>

namespace engine {

// A start value picked anew for each particle, uniformly between min and max; equal ends
// make a constant. Scene files write a number (a constant) or [min, max].
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr ParticleRange() = default;
    constexpr ParticleRange(float value) : min(value), max(value) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}

    // Equal ends return without drawing from random, so a constant does not advance its sequence.
    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
    bool IsFinite() const { return std::isfinite(min) && std::isfinite(max); }
    friend constexpr bool operator==(const ParticleRange&, const ParticleRange&) = default;
};

template <> struct FieldCodec<ParticleRange> {
    static constexpr const char* Name() { return "number or [min, max]"; }
    static Json Get(const ParticleRange& r) {
        return r.min == r.max ? Json(r.min) : Json::array({r.min, r.max});
    }
    static std::string Set(ParticleRange& out, const Json& v, RefResolver& refs) {
        if (v.is_number()) {
            float value = 0.0f;
            auto error = FieldCodec<float>::Set(value, v, refs);
            // The range is assigned only once the value has parsed, so an error leaves out as it
            // was.
            if (error.empty())
                out = ParticleRange(value);
            return error;
        }
        float n[2] = {0, 0};
        auto error = detail::Numbers(v, 2, 2, n, Name());
        if (!error.empty())
            return error;
        // Equal ends pass: [3, 3] is a constant, while [3, 1] is refused.
        if (n[1] < n[0])
            return "[min, max] with max below min: " + v.dump();
        out = ParticleRange(n[0], n[1]);
        return {};
    }
};

} // namespace engine
