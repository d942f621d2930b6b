#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>

namespace engine {

struct SoundRecipe;

// A sound, shared by every source that plays it. The game ships no sound files: each clip
// carries a synthesis recipe that the audible backend renders at start; the silent
// backend only needs the length.
class AudioClip : public Asset {
public:
    static constexpr const char* AssetKind = "audioclip";

    // The longest clip a file may give: a clip is synthesized whole into memory.
    static constexpr double MaxLength = 600.0;

    float length = 0.0f; // seconds of real time one play lasts, 0 to MaxLength
    bool loop = false;   // hint for sources that take this clip: it is made to repeat (music)
    std::string recipe;  // how to synthesize it, e.g. "tone 440 0.2" (hertz, seconds); empty: silence
    float gain = 1.0f;   // 0..1, times the playing source's volume: evens out loud and quiet clips
    bool music = false;  // plays on the music channel, which sound effects never take over

    // A clip from its file entry {"name", "length", "loop"?, "gain"?, "music"?, "recipe"?}, the
    // recipe a text or a list of texts, one layer each;
    // null with `error` naming the field when the entry is wrong, or naming the clip and the
    // token when its recipe is wrong or lasts longer than `length`.
    static std::unique_ptr<AudioClip> FromJson(const Json& entry, std::string& error);

    // Reads `recipe`; false with `error` ("audio clip 'Shot': recipe token 2 ...") when it is
    // wrong or its sounds run past `length`.
    bool ReadRecipe(SoundRecipe& out, std::string& error) const;
};

} // namespace engine
