/*
 * Stands in for a sound card by recording the calls made to it, with no sound and no clock. Load
 * stores a copy of the samples and returns its index as the handle; Play writes that handle and
 * its settings over whatever the channel held, and Halt puts the channel back to its empty state.
 * A sound lasts until a test calls End, so tests decide when a channel becomes free.
 */
#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace engine {

// A sound output that only remembers: what was loaded, and what each channel plays.
class FakeAudioDevice final : public AudioDevice {
public:
    struct Channel {
        SoundHandle sound = -1; // -1: nothing (never played or halted)
        bool loop = false;
        float volume = 0.0f;
        bool paused = false;
        bool ended = false; // the sound ran out by itself (see End)
    };

    explicit FakeAudioDevice(int count = 4, int rate = 8000)
        : channels(static_cast<std::size_t>(count)), rate_(rate) {}

    int SampleRate() const override { return rate_; }
    int Channels() const override { return static_cast<int>(channels.size()); }
    // Handles count up from 0 in order of loading, so tests can tell sounds apart by number.
    SoundHandle Load(const std::vector<std::int16_t>& pcm) override {
        loaded.push_back(pcm);
        return static_cast<SoundHandle>(loaded.size() - 1);
    }
    // A refused play leaves the channel as it was and is not counted. A channel number out of
    // range throws, through at().
    bool Play(int channel, SoundHandle sound, bool loop, float volume, bool paused) override {
        if (refusePlays)
            return false;
        channels.at(static_cast<std::size_t>(channel)) = Channel{sound, loop, volume, paused, false};
        ++plays;
        return true;
    }
    void Halt(int channel) override { channels.at(static_cast<std::size_t>(channel)) = Channel{}; }
    void SetPaused(int channel, bool paused) override {
        channels.at(static_cast<std::size_t>(channel)).paused = paused;
    }
    void SetVolume(int channel, float volume) override {
        channels.at(static_cast<std::size_t>(channel)).volume = volume;
    }
    // A paused sound still counts as sounding, so its channel is not free.
    bool IsSounding(int channel) const override {
        const Channel& c = channels.at(static_cast<std::size_t>(channel));
        return c.sound >= 0 && !c.ended;
    }

    // A non-looping sound on `channel` reaches its end.
    void End(int channel) { channels.at(static_cast<std::size_t>(channel)).ended = true; }

    std::vector<std::vector<std::int16_t>> loaded;
    std::vector<Channel> channels;
    int plays = 0;
    bool refusePlays = false;

private:
    int rate_;
};

} // namespace engine
