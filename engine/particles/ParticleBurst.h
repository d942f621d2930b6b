#pragma once

#include "engine/core/Reflection.h"

namespace engine {

// Particles emitted at once at a moment of the system's cycle, optionally repeated.
struct ParticleBurst {
    static constexpr const char* TypeName = "ParticleBurst";
    static void Describe(TypeBuilder<ParticleBurst>& type) {
        type.Field("time", &ParticleBurst::time);
        type.Field("count", &ParticleBurst::count);
        type.Field("cycles", &ParticleBurst::cycles);
        type.Field("interval", &ParticleBurst::interval);
    }

    float time = 0.0f;      // seconds from the start of the cycle; bursts fire in [0, duration)
    int count = 30;         // particles per burst, 0 or more
    int cycles = 1;         // bursts in each cycle; 0 repeats every interval to the cycle's end
    float interval = 0.01f; // seconds between the repeats, above 0 when cycles is not 1
};

} // namespace engine
