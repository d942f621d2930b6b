#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A clip's synthesis recipe, read from its text (docs/sounds.md has the language): every
// sound of every layer, placed on the clip's timeline. Plain data for the synthesizer.
struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise, Silence };

    // One sound: a wave between two frequencies, shaped by its own envelope.
    struct Sound {
        Wave wave = Wave::Sine;
        double start = 0.0;     // seconds from the clip's start
        double duration = 0.0;  // seconds, more than 0
        double from = 0.0;      // hertz at the start (unused by noise and silence)
        double to = 0.0;        // hertz at the end; equal to `from` for a steady tone
        double gain = 1.0;      // 0..10: 1 peaks a tone at full scale; filtered noise needs more
        double attack = 0.0;    // seconds of linear rise from silence
        double decay = 0.0;     // seconds after the attack to fall to -60 dB; 0: held
        double release = 0.0;   // seconds of linear fall to silence at the end
        double lowpass = 0.0;   // one-pole cut-off in hertz; 0: off
        std::uint32_t seed = 1; // noise only: the same seed, the same noise
    };

    std::vector<Sound> sounds;
    double duration = 0.0; // seconds until the last sound of any layer ends

    // Longest recipe accepted, so a typo cannot ask for hours of samples.
    static constexpr double MaxDuration = 600.0;

    // Reads `text`; false with `error` naming the token ("token 3 \"0.2s\": ...") when it is
    // wrong, or "lasts ... s" when it is too long. An empty text is a recipe of no sound.
    static bool Parse(std::string_view text, SoundRecipe& out, std::string& error);
};

} // namespace engine
