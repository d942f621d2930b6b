#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: headless runs, tests and machines without a sound device. Timing is kept
// by the AudioSystem all the same.
class SilentAudioBackend final : public AudioBackend {
public:
    void Start(VoiceId, const AudioClip&, float, bool) override {}
    void Stop(VoiceId) override {}
    void SetPaused(VoiceId, bool) override {}
    void SetVolume(VoiceId, float) override {}
    void SetListenerPaused(bool) override {}
};

} // namespace engine
