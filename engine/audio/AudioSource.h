#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioSystem;

// Plays a clip from its object. With playOnAwake it starts each time it becomes enabled
// (showing its object, enabling it); disabling it or hiding its object stops it and its
// one-shots. Plays through the world's AudioSystem.
class AudioSource : public Component {
public:
    static constexpr const char* TypeName = "AudioSource";
    static void Describe(TypeBuilder<AudioSource>& type);

    Ref<AudioClip> clip;     // what Play plays
    bool loop = false;       // Play repeats the clip until stopped
    bool playOnAwake = true; // play when enabled

    float Volume() const { return volume_; } // 0..1
    // Clamped into 0..1; applies at once to what is playing.
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    // Silences without stopping: the clip keeps its time.
    void SetMute(bool mute);

    // Starts `clip` from the beginning (again if it is playing). Refused with a warning when
    // the source is disabled, its object inactive, or it has no clip.
    void Play();
    // Ends the clip and every one-shot of this source.
    void Stop();
    // Holds the clip and the one-shots where they are; IsPlaying reads false until UnPause.
    void Pause();
    void UnPause();
    // Plays `shot` once over whatever plays, at Volume() x volumeScale; it does not touch
    // `clip` or IsPlaying and ends on its own (or with Stop).
    void PlayOneShot(Ref<AudioClip> shot, float volumeScale = 1.0f);

    // The clip started by Play is sounding: not stopped, not ended, not paused by Pause. The
    // listener pause holds it without ending it, so it still reads true then.
    bool IsPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float PlaybackTime() const;
    // How many times Play started the clip, and PlayOneShot a shot, since the source was
    // made (refused calls do not count): what a playthrough checks a sound by.
    int Plays() const { return plays_; }
    int OneShots() const { return oneShots_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* Audio() const;
    // Why the source cannot play now, or "".
    std::string WhyNotPlayable(const AudioClip* what) const;

    VoiceId voice_ = 0;
    bool paused_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    int plays_ = 0;
    int oneShots_ = 0;
};

} // namespace engine
