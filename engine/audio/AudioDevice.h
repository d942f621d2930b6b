#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// What the mixing backend needs of a sound output: numbered channels that each play one
// loaded sound. SDL_mixer behind it in windowed runs; tests put a fake in its place.
class AudioDevice {
public:
    using SoundHandle = int; // a loaded sound, 0 or more

    virtual ~AudioDevice() = default;

    virtual int SampleRate() const = 0; // frames per second that loaded sounds are made at
    virtual int Channels() const = 0;   // how many sounds can play at once: channels 0..n-1

    // Keeps a copy of mono 16-bit PCM at SampleRate() until the device closes; -1 when it
    // cannot.
    virtual SoundHandle Load(const std::vector<std::int16_t>& pcm) = 0;
    // Replaces what `channel` plays with `sound` from its start at `volume` (0..1), held at
    // once when `paused`; false when the device refused.
    virtual bool Play(int channel, SoundHandle sound, bool loop, float volume, bool paused) = 0;
    virtual void Halt(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
    virtual void SetVolume(int channel, float volume) = 0; // 0..1
    // The channel has a sound that has not ended (paused counts).
    virtual bool IsSounding(int channel) const = 0;
};

} // namespace engine
