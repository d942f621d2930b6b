/*
 * Plays mono sounds on SDL_mixer channels and meters what the mixer puts out. Open claims a
 * process-wide flag, then the audio subsystem, then the device, and a failure gives back what was
 * claimed before it; the destructor gives back all three. Load keeps each sound's samples in a
 * list that only grows, and its handles are indexes into that list, which Play looks up. The audio
 * thread shares two atomics with the other methods: Listen adds to them after each mix and
 * TakeHeard empties them.
 */
#include "engine/audio/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// SDL_mixer keeps one mixer per process.
std::atomic<bool> deviceOpen{false};

// Scales 0..1 to the mixer's 0..128, so 0.5 gives 64 and 1.7 is held at 128. NaN is caught first
// because clamp would let it through and lround has no defined result for it.
int MixerVolume(float volume) {
    if (std::isnan(volume))
        return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

struct SdlMixerDevice::State {
    struct Sound {
        // The chunk points into this buffer, so the two must live equally long. Moving a Sound
        // hands over the vector's heap block, so the pointer stays good when the list of sounds
        // grows.
        std::vector<std::int16_t> frames; // interleaved, as the mixer plays them
        Mix_Chunk* chunk = nullptr;
    };

    int sampleRate = 0;
    int outputChannels = 0; // samples per frame at the output
    int channels = 0;
    std::vector<Sound> sounds;
    std::atomic<std::int64_t> heardFrames{0};
    std::atomic<int> heardPeak{0}; // 0..32768

    // Runs on the audio thread after each mix.
    static void Listen(void* self, Uint8* stream, int bytes) {
        auto& state = *static_cast<State*>(self);
        const auto* samples = reinterpret_cast<const Sint16*>(stream);
        const int count = bytes / static_cast<int>(sizeof(Sint16));
        int peak = 0;
        // Widened to int before abs, so -32768 counts as 32768, which a 16-bit sample cannot hold.
        for (int i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // Raises the shared peak only if this mix was louder. A failed exchange reloads `seen`, so
        // the loop compares again with whatever TakeHeard left there.
        int seen = state.heardPeak.load();
        while (peak > seen && !state.heardPeak.compare_exchange_weak(seen, peak)) {
        }
        // Samples to frames: 2048 stereo samples are 1024 frames.
        state.heardFrames += count / std::max(state.outputChannels, 1);
    }
};

std::unique_ptr<SdlMixerDevice> SdlMixerDevice::Open(const AudioDeviceSettings& settings,
                                                     std::string& error) {
    if (settings.sampleRate <= 0 || settings.channels <= 0 || settings.bufferFrames <= 0) {
        error = "audio device settings need a positive sample rate, channel count and buffer size";
        return nullptr;
    }
    // The exchange tests and claims in one step, so two threads cannot both get past it. Each
    // failure below has to clear the flag, or no later Open could succeed.
    if (deviceOpen.exchange(true)) {
        error = "the audio device is open already";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio driver: ") + SDL_GetError();
        deviceOpen = false;
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, the mixer sees 16-bit stereo.
    if (Mix_OpenAudioDevice(settings.sampleRate, AUDIO_S16SYS, 2, settings.bufferFrames, nullptr, 0) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    Uint16 format = 0;
    // Must come before the callback is set, since Listen divides by the output's channel count.
    Mix_QuerySpec(&state->sampleRate, &format, &state->outputChannels);
    state->channels = Mix_AllocateChannels(settings.channels);
    // The callback holds the State's raw address. Moving the unique_ptr below does not move the
    // State, so the address remains right until the destructor unhooks it.
    Mix_SetPostMix(&State::Listen, state.get());
    return std::unique_ptr<SdlMixerDevice>(new SdlMixerDevice(std::move(state)));
}

SdlMixerDevice::SdlMixerDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlMixerDevice::~SdlMixerDevice() {
    // The order matters: channels stop before their samples are freed, and the callback is
    // unhooked before the State it writes to goes away.
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    for (State::Sound& sound : state_->sounds)
        Mix_FreeChunk(sound.chunk); // the frames are ours: the chunk was made over them
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

int SdlMixerDevice::SampleRate() const {
    return state_->sampleRate;
}

int SdlMixerDevice::Channels() const {
    return state_->channels;
}

AudioDevice::SoundHandle SdlMixerDevice::Load(const std::vector<std::int16_t>& pcm) {
    if (pcm.empty())
        return -1;
    State::Sound sound;
    const auto width = static_cast<std::size_t>(state_->outputChannels);
    // Each mono sample is copied to every output channel: 5, -3 becomes 5, 5, -3, -3 in stereo.
    sound.frames.resize(pcm.size() * width);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        std::fill_n(sound.frames.begin() + static_cast<std::ptrdiff_t>(i * width), width, pcm[i]);
    sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.frames.data()),
                                    static_cast<Uint32>(sound.frames.size() * sizeof(std::int16_t)));
    if (!sound.chunk)
        return -1;
    state_->sounds.push_back(std::move(sound));
    return static_cast<SoundHandle>(state_->sounds.size() - 1);
}

bool SdlMixerDevice::Play(int channel, SoundHandle sound, bool loop, float volume, bool paused) {
    if (sound < 0 || static_cast<std::size_t>(sound) >= state_->sounds.size() || channel < 0 ||
        channel >= state_->channels)
        return false;
    // A sound that starts held is silent until it is held, so no mix between the two hears it.
    Mix_Volume(channel, paused ? 0 : MixerVolume(volume));
    if (Mix_PlayChannel(channel, state_->sounds[static_cast<std::size_t>(sound)].chunk, loop ? -1 : 0) < 0)
        return false;
    // The real volume goes back once the channel is held, so a later resume is heard at the right
    // level.
    if (paused) {
        Mix_Pause(channel);
        Mix_Volume(channel, MixerVolume(volume));
    }
    return true;
}

void SdlMixerDevice::Halt(int channel) {
    if (channel >= 0 && channel < state_->channels)
        Mix_HaltChannel(channel);
}

void SdlMixerDevice::SetPaused(int channel, bool paused) {
    if (channel < 0 || channel >= state_->channels)
        return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlMixerDevice::SetVolume(int channel, float volume) {
    if (channel >= 0 && channel < state_->channels)
        Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixerDevice::IsSounding(int channel) const {
    return channel >= 0 && channel < state_->channels && Mix_Playing(channel) != 0;
}

SdlMixerDevice::Heard SdlMixerDevice::TakeHeard() {
    Heard heard;
    // Read and reset are one step, so frames added by the audio thread meanwhile count towards the
    // next call.
    heard.frames = state_->heardFrames.exchange(0);
    // A peak of 32768 is cut to 32767 so that the result never passes 1.
    heard.peak = static_cast<float>(std::min(state_->heardPeak.exchange(0), 32767)) / 32767.0f;
    return heard;
}

std::string SdlMixerDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

} // namespace engine
