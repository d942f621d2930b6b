/*
 * Gives an object play controls on top of the AudioSystem's voices. Play remembers its voice in
 * voice_, while one-shots keep no id here and are reached through their owner, which is how Stop,
 * Pause and the volume setters cover both. The source has no clock of its own: IsPlaying and
 * PlaybackTime ask the system by id, so a clip that ran out reads as not playing although voice_
 * still holds its old id.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .ReadOnly("isPlaying", &AudioSource::IsPlaying)
        .ReadOnly("time", &AudioSource::PlaybackTime)
        .ReadOnly("plays", &AudioSource::Plays)
        .ReadOnly("oneShots", &AudioSource::OneShots)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}

// Looked up on each call and null when the world has no AudioSystem, so callers test it unless
// WhyNotPlayable has already returned "".
AudioSystem* AudioSource::Audio() const {
    return GetWorld().GetSystem<AudioSystem>();
}

std::string AudioSource::WhyNotPlayable(const AudioClip* what) const {
    // The message is built only for a fault: every play passes through here.
    if (IsActiveAndEnabled() && what && Audio())
        return {};
    const std::string self = "AudioSource on '" + Owner().Name() + "'";
    if (!IsActiveAndEnabled())
        return self + " cannot play: " + (Enabled() ? "its object is inactive" : "it is disabled");
    if (!what)
        return self + " has no clip to play";
    if (!Audio())
        return self + " cannot play: the world has no AudioSystem";
    return {};
}

void AudioSource::SetVolume(float volume) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* audio = Audio())
        audio->RefreshVolumeOf(*this);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioSystem* audio = Audio())
        audio->RefreshVolumeOf(*this);
}

void AudioSource::Play() {
    // An empty reason also proves that the clip and the AudioSystem exist, which the dereferences
    // below rely on.
    if (const std::string why = WhyNotPlayable(clip.Get()); !why.empty()) {
        GetWorld().Log().Warning(why);
        return;
    }
    AudioSystem& audio = *Audio();
    audio.StopVoice(voice_);
    paused_ = false;
    // One pause flag covers the whole source, so one-shots held by an earlier Pause must be
    // released too; otherwise they would stay held while paused_ reads false.
    audio.PauseVoicesOf(*this, false);
    voice_ = audio.StartVoice(*this, *clip, 1.0f, false, false);
    ++plays_;
}

void AudioSource::Stop() {
    paused_ = false;
    voice_ = 0;
    if (AudioSystem* audio = Audio())
        audio->StopVoicesOf(*this);
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem* audio = Audio())
        audio->PauseVoicesOf(*this, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* audio = Audio())
        audio->PauseVoicesOf(*this, false);
}

void AudioSource::PlayOneShot(Ref<AudioClip> shot, float volumeScale) {
    if (const std::string why = WhyNotPlayable(shot.Get()); !why.empty()) {
        GetWorld().Log().Warning(why);
        return;
    }
    // NaN and negative scales become 0. Scales above 1 are kept: 2 on a source at volume 0.5 gives
    // 1.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    // Passing paused_ makes a shot fired on a paused source start held, until UnPause or Play
    // releases it.
    Audio()->StartVoice(*this, *shot, scale, true, paused_);
    ++oneShots_;
}

bool AudioSource::IsPlaying() const {
    if (paused_ || voice_ == 0)
        return false;
    const AudioSystem* audio = Audio();
    return audio && audio->IsVoicePlaying(voice_);
}

float AudioSource::PlaybackTime() const {
    const AudioSystem* audio = Audio();
    return audio && voice_ != 0 ? static_cast<float>(audio->VoiceTime(voice_)) : 0.0f;
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging a warning each time it is
    // enabled.
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    // Stop also clears the pause flag, so a source paused before it was disabled does not come
    // back paused.
    Stop();
}

} // namespace engine
