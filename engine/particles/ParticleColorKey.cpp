/*
 * Scans the keys for the first one at or after t and blends towards it from its predecessor.
 */
#include "engine/particles/ParticleColorKey.h"

namespace engine {

Color EvaluateColor(const std::vector<ParticleColorKey>& keys, float t) {
    if (keys.empty())
        return Color::White();
    if (t <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ParticleColorKey& a = keys[i - 1];
        const ParticleColorKey& b = keys[i];
        if (t <= b.time) {
            const float span = b.time - a.time;
            // The earlier keys failed the test, so t lies past a.time: keys at 0.2 and 0.6 with t
            // = 0.3 give f = 0.25.
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return {a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                    a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f};
        }
    }
    return keys.back().color;
}

} // namespace engine
