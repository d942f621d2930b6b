#pragma once

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

#include <memory>
#include <string>

namespace engine {

// A sound, shared by every source that plays it. The game ships no sound files: each clip
// carries a synthesis recipe that the audible backend renders at start; the silent
// backend only needs the length.
class AudioClip : public Asset {
public:
    static constexpr const char* AssetKind = "audioclip";

    float length = 0.0f; // seconds of real time one play lasts
    bool loop = false;   // hint for sources that take this clip: it is made to repeat (music)
    std::string recipe;  // how to synthesize it, e.g. "tone 440 0.2" (hertz, seconds); empty: silence

    // A clip from its file entry {"name", "length", "loop"?, "recipe"?}; null with `error`
    // naming the field when the entry is wrong.
    static std::unique_ptr<AudioClip> FromJson(const Json& entry, std::string& error);
};

} // namespace engine
