#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace effects {

// The report of a gun that fires by playing a particle system (a muzzle flash, a volley):
// each time `shots` starts a play, `sound` plays from its start. Checked after the frame's
// callbacks, so whatever played the system this frame is heard in the same frame.
class ShotSound : public engine::Component {
public:
    static constexpr const char* TypeName = "ShotSound";
    static void Describe(engine::TypeBuilder<ShotSound>& type);

    engine::Ref<engine::ParticleSystem> shots;
    engine::Ref<engine::AudioSource> sound;

    void Start() override;
    void LateUpdate() override;

private:
    int heard_ = 0; // plays of `shots` already answered
};

} // namespace effects
