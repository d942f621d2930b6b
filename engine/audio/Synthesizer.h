#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
struct SoundRecipe;

// Samples per second the clips are made at unless a device asks for another rate.
constexpr int SynthesisRate = 44100;

// Mono 16-bit PCM of `recipe`, round(length x sampleRate) samples: every sound mixed,
// clipped at full scale, silence after the last one and nothing past `length`.
std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe, double length, int sampleRate);

// The clip's samples at `sampleRate`; false with `error` naming the clip when its recipe is
// wrong or lasts longer than the clip.
bool SynthesizeClip(const AudioClip& clip, int sampleRate, std::vector<std::int16_t>& out,
                    std::string& error);

} // namespace engine
