#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SdlMixerDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Logger;

// Makes the voices heard on a device: each voice takes a channel, clips marked `music` the
// music channel (0) and the rest the others, taking over the oldest non-looping sound when
// all are busy. A clip's samples are synthesized from its recipe once, on Prepare or its
// first play, and kept for the backend's life. A channel plays at the voice's volume x the
// clip's gain; the listener pause holds every channel and a voice's own pause outlives it.
class MixerAudioBackend final : public AudioBackend {
public:
    static constexpr int MusicChannel = 0;

    // The audible backend on the machine's sound output, or the silent one, after one log
    // line saying why, when no output opens (no sound card, no driver).
    static std::unique_ptr<AudioBackend> Open(Logger& log, const AudioDeviceSettings& settings = {});

    // Plays on `device`; `log` gets one warning per clip whose recipe is refused (that clip
    // then plays silent) and one when the device refuses to play.
    MixerAudioBackend(std::unique_ptr<AudioDevice> device, Logger& log);
    ~MixerAudioBackend() override;

    void Prepare(const AudioClip& clip) override;
    void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void SetVolume(VoiceId id, float volume) override;
    void SetListenerPaused(bool paused) override;

    // The channel a voice sounds on; -1 when it has none (stopped, taken over, silent clip).
    int ChannelOf(VoiceId id) const;
    // Clips synthesized and loaded so far (refused ones not counted).
    std::size_t SoundsMade() const;
    AudioDevice& Device() { return *device_; }

private:
    struct Channel {
        VoiceId voice = 0;         // 0: free
        std::uint64_t started = 0; // order of starts, for taking over the oldest
        bool loop = false;
        bool paused = false; // the voice's own pause
        float volume = 0.0f; // the voice's, before the clip's gain
        float gain = 1.0f;
    };

    AudioDevice::SoundHandle SoundOf(const AudioClip& clip);
    int EffectChannel() const;
    int Find(VoiceId id) const;

    std::unique_ptr<AudioDevice> device_;
    Logger& log_;
    std::vector<Channel> channels_;
    std::map<std::string, AudioDevice::SoundHandle> sounds_; // by rate, length and recipe; -1 refused
    std::uint64_t starts_ = 0;
    bool listenerPaused_ = false;
    bool refusedOnce_ = false;
};

} // namespace engine
