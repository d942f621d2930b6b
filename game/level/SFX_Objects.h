#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

// The gameplay sound objects. A sound starts by showing its object; the two outcome sounds
// also have their source enabled, and the sources play when enabled.
struct SFX_Objects {
    static constexpr const char* TypeName = "SFX_Objects";
    static void Describe(engine::TypeBuilder<SFX_Objects>& type);

    engine::Ref<engine::GameObject> Background_SFX;   // declared; unused
    engine::Ref<engine::AudioSource> FXAudioSource;   // declared; unused
    engine::Ref<engine::GameObject> LevelCompleteSFX; // completion sound
    engine::Ref<engine::GameObject> LevelFailedSFX;   // failure sound
    engine::Ref<engine::GameObject> CoundDownSFX;     // warning sound of the last 15 seconds
};
