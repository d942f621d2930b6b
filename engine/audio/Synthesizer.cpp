/*
 * Renders a recipe to mono 16-bit samples. SynthesizeClip reads a clip's recipe, and Synthesize
 * adds its sounds into one buffer of doubles that is clamped only at the end, so overlapping
 * sounds may pass full scale on the way without wrapping. The length asked for sets the sample
 * count: a longer recipe is cut off and a shorter one ends in zeros.
 */
#include "engine/audio/Synthesizer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using Wave = SoundRecipe::Wave;

// Deterministic white noise in [-1, 1): the same seed gives the same noise everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_((seed * 2654435761u) ^ 0x9E3779B9u) {
        // Shifts and xors turn zero into zero, so a zero state would give the same value for ever.
        if (state_ == 0)
            state_ = 1;
        for (int i = 0; i < 4; ++i)
            Next(); // small seeds start small
    }
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// One cycle of `wave` at `phase` (0..1); every wave starts at 0 and rises.
double Cycle(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2.0 * std::numbers::pi * phase);
    case Wave::Square:
        return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
        // Climbs to 1 at mid-cycle, drops to -1 and climbs back to 0: phase 0.25 gives 0.5 and
        // 0.75 gives -0.5.
        return phase < 0.5 ? 2.0 * phase : 2.0 * phase - 2.0;
    case Wave::Triangle:
        return phase < 0.25 ? 4.0 * phase : phase < 0.75 ? 2.0 - 4.0 * phase : 4.0 * phase - 4.0;
    case Wave::Noise:
    case Wave::Silence:
        break;
    }
    return 0.0;
}

// Level of the sound `t` seconds in: attack, then decay, times the closing release.
double Envelope(const SoundRecipe::Sound& s, double t) {
    double level = 1.0;
    if (s.attack > 0.0 && t < s.attack)
        level *= t / s.attack;
    // 0.001 is -60 dB. With a decay of 2 s, one second after the attack the level is 0.001^0.5,
    // about 0.032.
    if (s.decay > 0.0 && t > s.attack)
        level *= std::pow(0.001, (t - s.attack) / s.decay);
    // Measured back from the end: in a 1 s sound with a 0.2 s release, the level is halved at 0.9
    // s.
    if (s.release > 0.0)
        level *= std::clamp((s.duration - t) / s.release, 0.0, 1.0);
    return level;
}

void AddSound(const SoundRecipe::Sound& s, int rate, std::vector<double>& mix) {
    const auto total = static_cast<std::int64_t>(mix.size());
    const auto first = static_cast<std::int64_t>(std::llround(s.start * rate));
    // Rounds the end time rather than the duration, so a sound placed right after this one starts
    // on the very sample where it ends.
    const auto end = std::min<std::int64_t>(std::llround((s.start + s.duration) * rate), total);
    if (s.wave == Wave::Silence || s.gain <= 0.0 || first >= end)
        return;
    Noise noise(s.seed);
    // At 1 the filter passes its input through unchanged.
    const double smoothing =
        s.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * s.lowpass / rate) : 1.0;
    const double ratio = s.from > 0.0 ? s.to / s.from : 1.0;
    double phase = 0.0;
    double filtered = 0.0;
    for (std::int64_t i = first; i < end; ++i) {
        const double t = static_cast<double>(i - first) / rate;
        double x = 0.0;
        if (s.wave == Wave::Noise) {
            x = noise.Next();
        } else {
            x = Cycle(s.wave, phase);
            // A glide is even in pitch: the same time for each octave.
            const double hz = ratio == 1.0 ? s.from : s.from * std::pow(ratio, t / s.duration);
            // Summing the phase step by step keeps the wave unbroken while the frequency glides.
            // Dropping the whole cycles keeps it in the range Cycle expects.
            phase += hz / rate;
            phase -= std::floor(phase);
        }
        filtered += smoothing * (x - filtered);
        // The envelope comes after the filter, so the filter does not smear the attack or release.
        mix[static_cast<std::size_t>(i)] += s.gain * Envelope(s, t) * filtered;
    }
}

} // namespace

std::vector<std::int16_t> Synthesize(const SoundRecipe& recipe, double length, int sampleRate) {
    const auto count =
        length > 0.0 && sampleRate > 0 ? static_cast<std::size_t>(std::llround(length * sampleRate)) : 0;
    std::vector<double> mix(count, 0.0);
    for (const SoundRecipe::Sound& s : recipe.sounds)
        AddSound(s, sampleRate, mix);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32767.0));
    return out;
}

bool SynthesizeClip(const AudioClip& clip, int sampleRate, std::vector<std::int16_t>& out,
                    std::string& error) {
    SoundRecipe recipe;
    // A refused recipe returns before `out` is touched.
    if (!clip.ReadRecipe(recipe, error))
        return false;
    out = Synthesize(recipe, static_cast<double>(clip.length), sampleRate);
    return true;
}

} // namespace engine
