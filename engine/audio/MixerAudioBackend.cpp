/*
 * Plays voices on the fixed set of channels of an AudioDevice. Each distinct sound is synthesized
 * once and its handle kept in sounds_; Start picks a channel and records the voice in channels_,
 * and later calls find the channel by voice id. A voice may have no channel, because its clip is
 * silent, the device refused it or a newer sound took its place. Calls for such a voice do nothing
 * here, while the system's clock runs on.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/Synthesizer.h"
#include "engine/core/Logger.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Clips that sound the same share their samples, whatever their names.
std::string SoundKey(const AudioClip& clip, int rate) {
    char length[sizeof(float)];
    // The raw bytes tell apart lengths that would print the same. They may include zero bytes,
    // hence the explicit size below. Gain stays out of the key because it is applied as channel
    // volume, not in the samples.
    std::memcpy(length, &clip.length, sizeof(float));
    return std::to_string(rate) + '/' + std::string(length, sizeof(float)) + '/' + clip.recipe;
}

} // namespace

std::unique_ptr<AudioBackend> MixerAudioBackend::Open(Logger& log, const AudioDeviceSettings& settings) {
    std::string error;
    auto device = SdlMixerDevice::Open(settings, error);
    if (!device) {
        log.Warning("sound is off, the game plays silently: " + error);
        // A missing device costs only the sound: the caller still gets a working backend.
        return std::make_unique<SilentAudioBackend>();
    }
    log.Info("sound on " + device->DriverName() + ": " + std::to_string(device->SampleRate()) + " Hz, " +
             std::to_string(device->Channels()) + " channels");
    return std::make_unique<MixerAudioBackend>(std::move(device), log);
}

// The channel count is read from the member, as the parameter has been moved from by then, so
// device_ must be declared before channels_. A negative count becomes no channels, and Start then
// ignores every voice.
MixerAudioBackend::MixerAudioBackend(std::unique_ptr<AudioDevice> device, Logger& log)
    : device_(std::move(device)), log_(log),
      channels_(static_cast<std::size_t>(std::max(device_->Channels(), 0))) {}

MixerAudioBackend::~MixerAudioBackend() {
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice != 0)
            device_->Halt(static_cast<int>(c));
}

AudioDevice::SoundHandle MixerAudioBackend::SoundOf(const AudioClip& clip) {
    const std::string key = SoundKey(clip, device_->SampleRate());
    if (auto found = sounds_.find(key); found != sounds_.end())
        return found->second;
    std::vector<std::int16_t> pcm;
    std::string error;
    AudioDevice::SoundHandle handle = -1;
    if (!SynthesizeClip(clip, device_->SampleRate(), pcm, error))
        log_.Warning(error + "; it plays silent");
    else if (std::any_of(pcm.begin(), pcm.end(), [](std::int16_t v) { return v != 0; }))
        handle = device_->Load(pcm); // a silent clip needs no channel
    // A handle of -1 is stored as well, so a clip that failed or is silent is not synthesized
    // again and its warning is logged once.
    sounds_[key] = handle;
    return handle;
}

void MixerAudioBackend::Prepare(const AudioClip& clip) {
    SoundOf(clip);
}

int MixerAudioBackend::Find(VoiceId id) const {
    // 0 marks a free channel, so searching for it would return an idle one.
    if (id == 0)
        return -1;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice == id)
            return static_cast<int>(c);
    return -1;
}

int MixerAudioBackend::EffectChannel() const {
    const int count = static_cast<int>(channels_.size());
    // Keeps effects off the music channel when there is more than one; a lone channel has to serve
    // both.
    const int first = count > 1 ? MusicChannel + 1 : 0;
    for (int c = first; c < count; ++c)
        if (channels_[static_cast<std::size_t>(c)].voice == 0 || !device_->IsSounding(c))
            return c;
    // All busy: the oldest sound that ends by itself, else the oldest of all.
    int oldest = -1;
    int oldestShort = -1;
    // With a loop started 4th and short sounds started 7th and 9th, the 7th is replaced, although
    // the loop is older.
    for (int c = first; c < count; ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (oldest < 0 || ch.started < channels_[static_cast<std::size_t>(oldest)].started)
            oldest = c;
        if (!ch.loop &&
            (oldestShort < 0 || ch.started < channels_[static_cast<std::size_t>(oldestShort)].started))
            oldestShort = c;
    }
    return oldestShort >= 0 ? oldestShort : oldest;
}

void MixerAudioBackend::Start(VoiceId id, const AudioClip& clip, float volume, bool loop) {
    if (channels_.empty())
        return;
    const AudioDevice::SoundHandle sound = SoundOf(clip);
    if (sound < 0)
        return;
    const int c = clip.music ? MusicChannel : EffectChannel();
    Channel& ch = channels_[static_cast<std::size_t>(c)];
    // Overwriting the entry forgets the voice that had this channel, so a late Stop for it finds
    // nothing and cannot cut off the new sound. The rising starts_ number gives EffectChannel its
    // age order.
    ch = Channel{id, ++starts_, loop, false, volume, clip.gain};
    if (!device_->Play(c, sound, loop, volume * clip.gain, listenerPaused_)) {
        // Frees the channel again, as nothing plays there for this voice. Only the first refusal
        // is logged.
        ch = Channel{};
        if (!refusedOnce_)
            log_.Warning("the audio device refused to play '" + clip.Name() + "'");
        refusedOnce_ = true;
    }
}

void MixerAudioBackend::Stop(VoiceId id) {
    const int c = Find(id);
    if (c < 0)
        return;
    device_->Halt(c);
    channels_[static_cast<std::size_t>(c)] = Channel{};
}

void MixerAudioBackend::SetPaused(VoiceId id, bool paused) {
    const int c = Find(id);
    if (c < 0)
        return;
    // During a listener pause only the flag changes, since releasing the channel now would make it
    // heard; SetListenerPaused applies the flag later.
    channels_[static_cast<std::size_t>(c)].paused = paused;
    if (!listenerPaused_)
        device_->SetPaused(c, paused);
}

void MixerAudioBackend::SetVolume(VoiceId id, float volume) {
    const int c = Find(id);
    if (c < 0)
        return;
    Channel& ch = channels_[static_cast<std::size_t>(c)];
    ch.volume = volume;
    // The gain is multiplied in again because the device knows only the product: volume 0.5 with
    // gain 0.8 is sent as 0.4.
    device_->SetVolume(c, volume * ch.gain);
}

void MixerAudioBackend::SetListenerPaused(bool paused) {
    listenerPaused_ = paused;
    for (std::size_t c = 0; c < channels_.size(); ++c)
        if (channels_[c].voice != 0)
            device_->SetPaused(static_cast<int>(c), paused || channels_[c].paused);
}

int MixerAudioBackend::ChannelOf(VoiceId id) const {
    return Find(id);
}

std::size_t MixerAudioBackend::SoundsMade() const {
    std::size_t made = 0;
    // Entries of -1 stand for silent or failed clips and are not counted.
    for (const auto& [key, handle] : sounds_)
        made += handle >= 0 ? 1 : 0;
    return made;
}

} // namespace engine
