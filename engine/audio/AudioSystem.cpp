/*
 * Keeps the list of sounding voices and the clock that decides when each one ends. Sources start,
 * stop and pause voices by id or by owner, and each change goes both to voices_ and to the
 * backend. OnInput then advances the times and erases voices that have ended or lost their source
 * or clip, so being in the list is what playing means. Volume and looping are not stored in a
 * voice but worked out from its owner when needed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    voices_.reserve(64); // a busy scene's voices, so a sound starting in play allocates nothing here
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices_)
        backend_->Stop(v.id);
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend must be told to stop before it is replaced, while it still exists.
    for (const Voice& v : voices_)
        backend_->Stop(v.id);
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // Set before the voices start, so that none is heard during a listener pause.
    if (paused_)
        backend_->SetListenerPaused(true);
    for (const Voice& v : voices_)
        if (const AudioClip* clip = v.clip.Get()) {
            // The ids carry over, so the sources' stored ids stay valid. The time is left alone: a
            // 5 s sound moved at 3 s is heard from its start but ends after the 2 s left on the
            // clock.
            backend_->Start(v.id, *clip, VolumeOf(v), LoopOf(v));
            if (v.paused)
                backend_->SetPaused(v.id, true);
        }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused_ == paused)
        return;
    paused_ = paused;
    backend_->SetListenerPaused(paused);
}

std::size_t AudioSystem::PrepareClips(const AssetLibrary& library) {
    const std::vector<std::string> names = library.Names(AudioClip::AssetKind);
    for (const std::string& name : names)
        if (const AudioClip* clip = library.Find<AudioClip>(name))
            backend_->Prepare(*clip);
    return names.size();
}

// A source at 0.5 with a one-shot scale of 0.8 gives 0.4. A voice without an owner gives 0, like a
// muted one.
float AudioSystem::VolumeOf(const Voice& voice) const {
    const AudioSource* owner = voice.owner.Get();
    if (!owner || owner->Mute())
        return 0.0f;
    return owner->Volume() * voice.volumeScale;
}

// Read from the source each time, so clearing `loop` during play lets the clock end the voice when
// it next reaches the clip's length. One-shots never loop.
bool AudioSystem::LoopOf(const Voice& voice) const {
    const AudioSource* owner = voice.owner.Get();
    return !voice.oneShot && owner && owner->loop;
}

// The pointer leads into voices_ and is good only until a voice is added or removed.
const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id)
            return &v;
    return nullptr;
}

VoiceId AudioSystem::StartVoice(AudioSource& owner, AudioClip& clip, float volumeScale, bool oneShot,
                                bool paused) {
    Voice v;
    // Ids count up from 1 and are not reused, so an id kept after its sound ended cannot match a
    // later voice.
    v.id = nextId_++;
    v.owner = &owner;
    v.clip = &clip;
    v.volumeScale = volumeScale;
    v.startFrame = owner.GetWorld().Time().frameCount;
    v.oneShot = oneShot;
    v.paused = paused;
    backend_->Start(v.id, clip, VolumeOf(v), LoopOf(v));
    if (paused)
        backend_->SetPaused(v.id, true);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    // The predicate runs once for each voice, so the backend gets one Stop for a match. An id of 0
    // or of an ended voice matches nothing.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.id != id)
            return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::StopVoicesOf(const AudioSource& owner) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner.Get() != &owner)
            return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::PauseVoicesOf(const AudioSource& owner, bool paused) {
    for (Voice& v : voices_)
        if (v.owner.Get() == &owner && v.paused != paused) {
            v.paused = paused;
            backend_->SetPaused(v.id, paused);
        }
}

void AudioSystem::RefreshVolumeOf(const AudioSource& owner) {
    for (const Voice& v : voices_)
        if (v.owner.Get() == &owner)
            backend_->SetVolume(v.id, VolumeOf(v));
}

bool AudioSystem::IsVoicePlaying(VoiceId id) const {
    return id != 0 && Find(id) != nullptr;
}

double AudioSystem::VoiceTime(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->time : 0.0;
}

void AudioSystem::OnInput(World& world) {
    if (paused_)
        return;
    const double dt = static_cast<double>(world.Time().unscaledDeltaTime);
    const std::int64_t frame = world.Time().frameCount;
    std::erase_if(voices_, [&](Voice& v) {
        const AudioClip* clip = v.clip.Get();
        if (!v.owner || !clip) {
            backend_->Stop(v.id);
            return true;
        }
        // A voice started earlier in this same frame is not charged for time that passed before it
        // began.
        if (v.paused || v.startFrame == frame)
            return false;
        v.time += dt;
        const double length = static_cast<double>(clip->length);
        if (LoopOf(v)) {
            // Wraps and keeps the remainder: 1.9 s plus 0.3 s in a 2 s clip gives 0.2 s. A length
            // of 0 is kept away from fmod, which would return NaN.
            v.time = length > 0.0 ? std::fmod(v.time, length) : 0.0;
            return false;
        }
        // A clip of length 0 that does not loop ends the first time it is advanced, as 0 is not
        // below 0.
        if (v.time < length)
            return false;
        backend_->Stop(v.id);
        return true;
    });
}

std::vector<AudioSystem::PlayingSound> AudioSystem::Playing() const {
    std::vector<PlayingSound> out;
    for (const Voice& v : voices_) {
        const AudioSource* owner = v.owner.Get();
        const AudioClip* clip = v.clip.Get();
        // A source or clip can vanish between two OnInput calls; such a voice is left out until
        // the next one removes it.
        if (!owner || !clip)
            continue;
        out.push_back(
            {owner->Owner().Name(), clip->Name(), VolumeOf(v), v.time, LoopOf(v), v.oneShot, v.paused});
    }
    return out;
}

void AudioSystem::AddToReport(nlohmann::json& report) const {
    nlohmann::json playing = nlohmann::json::array();
    for (const PlayingSound& s : Playing())
        playing.push_back({{"object", s.object},
                           {"clip", s.clip},
                           {"volume", s.volume},
                           {"time", s.time},
                           {"loop", s.loop},
                           {"oneShot", s.oneShot},
                           {"paused", s.paused}});
    report["sounds"] = {{"paused", paused_}, {"playing", std::move(playing)}};
}

} // namespace engine
