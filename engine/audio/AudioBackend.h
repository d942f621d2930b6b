#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// Identifies one playing sound (a source's clip or one of its one-shots); 0 is none.
using VoiceId = std::uint64_t;

// Where the AudioSystem's voices become sound. The system keeps the clock (positions,
// ends, pauses), so every backend plays the same sounds for the same time and a headless
// run reports what a windowed one would play.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Gets `clip` ready to play at once (an audible backend synthesizes it now, not at its
    // first play).
    virtual void Prepare(const AudioClip& clip) { (void)clip; }
    // A new voice: `clip` from its start at `volume` (0..1), repeating when `loop`.
    virtual void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    // Holds or releases every voice at once (the listener pause).
    virtual void SetListenerPaused(bool paused) = 0;
};

} // namespace engine
