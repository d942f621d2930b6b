#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// How the sound device is opened.
struct AudioDeviceSettings {
    int sampleRate = 44100;  // frames per second
    int channels = 32;       // sounds at once, the music channel included
    int bufferFrames = 1024; // frames mixed per device callback: latency against dropouts
};

// The machine's sound output through SDL_mixer: 16-bit stereo, sounds loaded from mono PCM.
// One may be open at a time in a process (the library keeps one mixer).
class SdlMixerDevice final : public AudioDevice {
public:
    // Opens the default output; null with `error` saying why (no sound card, no driver,
    // already open).
    static std::unique_ptr<SdlMixerDevice> Open(const AudioDeviceSettings& settings, std::string& error);
    ~SdlMixerDevice() override;

    int SampleRate() const override;
    int Channels() const override;
    SoundHandle Load(const std::vector<std::int16_t>& pcm) override;
    bool Play(int channel, SoundHandle sound, bool loop, float volume, bool paused) override;
    void Halt(int channel) override;
    void SetPaused(int channel, bool paused) override;
    void SetVolume(int channel, float volume) override;
    bool IsSounding(int channel) const override;

    // What reached the output since the last call: frames mixed and the loudest sample
    // (0..1 of full scale). A level meter; tests listen through it.
    struct Heard {
        std::int64_t frames = 0;
        float peak = 0.0f;
    };
    Heard TakeHeard();

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;

private:
    struct State;
    explicit SdlMixerDevice(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace engine
