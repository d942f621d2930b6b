#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/ReportSource.h"
#include "engine/core/System.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetLibrary;
class AudioClip;
class AudioSource;
class World;

// Plays the sources' clips through a backend and keeps their clock in real (unscaled)
// time: a non-looping sound ends after its clip's length. The listener pause holds every
// sound at once; the game sets it with the time scale (instruction and pause panels).
class AudioSystem : public System, public ReportSource {
public:
    // One sound now playing, for tests and the report.
    struct PlayingSound {
        std::string object; // name of the source's object
        std::string clip;
        float volume = 0.0f; // as heard: source volume x one-shot scale, 0 when muted
        double time = 0.0;   // seconds into the clip
        bool loop = false;
        bool oneShot = false;
        bool paused = false; // held by its source's Pause (not by the listener pause)
    };

    // Null: the silent backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;

    // Plays through `backend` from now on (null: the silent one), for a sound device opened
    // after the game started: every voice playing moves to it, from its clip's start, held
    // as it was. The clock the game sees does not change.
    void UseBackend(std::unique_ptr<AudioBackend> backend);

    // The listener pause: while set, no sound advances or is heard. Survives scene loads.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Has the backend make every clip of `library` ready now (the audible one synthesizes
    // them), so no first play waits; returns how many clips there are.
    std::size_t PrepareClips(const AssetLibrary& library);

    // Every sound playing, in the order they started.
    std::vector<PlayingSound> Playing() const;
    // A "sounds" section: {"paused": listener pause, "playing": [{object, clip, ...}]}.
    void AddToReport(nlohmann::json& report) const override;

    // Advances the clock by the frame's real time at the start of the frame, before any game
    // code: a sound started in frame N has had exactly the real time since then when frame
    // N+k looks at it.
    void OnInput(World& world) override;
    ProfileSection Section() const override { return ProfileSection::Audio; }

    // Voices of sources, called by AudioSource. `volumeScale` multiplies the source volume.
    VoiceId StartVoice(AudioSource& owner, AudioClip& clip, float volumeScale, bool oneShot, bool paused);
    void StopVoice(VoiceId id);
    void StopVoicesOf(const AudioSource& owner);
    void PauseVoicesOf(const AudioSource& owner, bool paused);
    // Applies the owner's volume and mute to its voices.
    void RefreshVolumeOf(const AudioSource& owner);
    bool IsVoicePlaying(VoiceId id) const;
    double VoiceTime(VoiceId id) const; // 0 when not playing

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> owner;
        Ref<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
        std::int64_t startFrame = 0; // not advanced in the frame it started
        bool oneShot = false;
        bool paused = false;
    };

    float VolumeOf(const Voice& voice) const;
    bool LoopOf(const Voice& voice) const;
    const Voice* Find(VoiceId id) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

} // namespace engine
