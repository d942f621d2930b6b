/*
 * Turns recipe texts into 16-bit samples and measures the result, then checks how recipes are
 * parsed and refused. Render does parsing and synthesis in one step; Peak and Cycles read loudness
 * and pitch out of a time window, so the tests state what should be heard and not stored samples.
 * The SoundRecipe tests look at the parsed timeline directly, and the last test goes through
 * SynthesizeClip, which adds the clip's name and length to the checks.
 */
#include "engine/audio/Synthesizer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Cycles relies on this rate and takes no other, so it fits only samples rendered at the default.
constexpr int Rate = 44100;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a parse
// error it still synthesizes whatever the recipe holds.
std::vector<std::int16_t> Render(const std::string& text, double length, int rate = Rate) {
    SoundRecipe recipe;
    std::string error;
    EXPECT_TRUE(SoundRecipe::Parse(text, recipe, error)) << text << ": " << error;
    return Synthesize(recipe, length, rate);
}

// Loudest |sample| in [from, to) seconds, as a share of full scale.
double Peak(const std::vector<std::int16_t>& pcm, double from, double to, int rate = Rate) {
    const auto first = static_cast<std::size_t>(std::lround(from * rate));
    // The window is cut at the end of the samples, so one that lies wholly beyond it reads as
    // silence.
    const auto last = std::min(pcm.size(), static_cast<std::size_t>(std::lround(to * rate)));
    int peak = 0;
    for (std::size_t i = first; i < last; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    // The synthesizer's limit of 32767 maps to exactly 1.0.
    return peak / 32767.0;
}

// Upward zero crossings in [from, to) seconds: the cycles of a steady tone.
int Cycles(const std::vector<std::int16_t>& pcm, double from, double to) {
    int cycles = 0;
    const auto first = static_cast<std::size_t>(std::lround(from * Rate));
    const auto last = std::min(pcm.size(), static_cast<std::size_t>(std::lround(to * Rate)));
    // Starts at 1 at the earliest, as each sample is compared with the one before. Zero counts as
    // the upper side, so a run such as -5, 0, 5 is one crossing, not two.
    for (std::size_t i = std::max<std::size_t>(first, 1); i < last; ++i)
        cycles += pcm[i - 1] < 0 && pcm[i] >= 0 ? 1 : 0;
    return cycles;
}

TEST(Synthesizer, MakesTheClipLengthInSamples) {
    struct Case {
        const char* recipe;
        double length;
        int rate;
        std::size_t samples;
    };
    const Case cases[] = {
        {"tone 440 0.5", 0.5, 44100, 22050},
        {"tone 440 0.5", 0.5, 22050, 11025},
        {"", 0.25, 8000, 2000},              // no sound: silence of the clip's length
        {"tone 440 0.1", 0.3, 44100, 13230}, // ends early: silence after
        {"tone 440 1", 0.0, 44100, 0},
        {"at 0.2 noise 0.1 | tone 440 0.05", 0.3, 44100, 13230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        // The size follows from the clip's length and the rate, not from the recipe: 0.3 s at
        // 44100 Hz is 13230 samples even when the tone lasts 0.1 s.
        EXPECT_EQ(Render(c.recipe, c.length, c.rate).size(), c.samples);
    }
}

TEST(Synthesizer, SilenceAroundTheSoundsAndPeaksAtTheirGain) {
    // The timeline is silence to 0.1 s, a tone to 0.3, a rest to 0.4, a tone to 0.5, then silence
    // to the end.
    const auto pcm = Render("at 0.1 gain 0.5 tone 440 0.2 rest 0.1 tone 440 0.1", 0.6);
    EXPECT_EQ(Peak(pcm, 0.0, 0.1), 0.0) << "before 'at'";
    EXPECT_NEAR(Peak(pcm, 0.1, 0.3), 0.5, 0.001);
    // Exactly zero: a tone stops at its end and does not ring on into the rest.
    EXPECT_EQ(Peak(pcm, 0.3, 0.4), 0.0) << "the rest";
    EXPECT_NEAR(Peak(pcm, 0.4, 0.5), 0.5, 0.001);
    EXPECT_EQ(Peak(pcm, 0.5, 0.6), 0.0) << "after the last sound";
}

TEST(Synthesizer, LayersAddUpAndTheMixClipsAtFullScale) {
    const auto two = Render("gain 0.3 tone 200 0.1 | gain 0.3 tone 200 0.1", 0.1);
    // Both layers are the same tone from the same start, so their crests fall together: 0.3 + 0.3.
    EXPECT_NEAR(Peak(two, 0.0, 0.1), 0.6, 0.001);
    const auto loud = Render("gain 4 tone 200 0.1 | gain 4 noise 0.1", 0.1);
    const auto [low, high] = std::minmax_element(loud.begin(), loud.end());
    EXPECT_EQ(*high, 32767);
    // The limit is the same on both sides, so the lowest sample is -32767 and not the type's
    // minimum of -32768.
    EXPECT_EQ(*low, -32767) << "clipped, not wrapped round";
}

TEST(Synthesizer, EnvelopesShapeEachSound) {
    // Attack: a linear rise from silence; release: a linear fall into silence.
    const auto rise = Render("attack 0.1 release 0.1 tone 1000 0.4", 0.4);
    EXPECT_EQ(rise.front(), 0);
    // Half way through the attack of 0.1 s. The 2 ms window holds two cycles of the 1000 Hz tone,
    // so it is sure to include a crest.
    EXPECT_NEAR(Peak(rise, 0.049, 0.051), 0.5, 0.02);
    EXPECT_NEAR(Peak(rise, 0.15, 0.25), 1.0, 0.001);
    // The release fills the last 0.1 s of the sound, from 0.3 to 0.4 s, so 0.35 s is its middle.
    EXPECT_NEAR(Peak(rise, 0.349, 0.351), 0.5, 0.02);
    EXPECT_LT(Peak(rise, 0.399, 0.4), 0.01);
    // Decay: down 60 dB after its time.
    const auto fall = Render("decay 0.2 tone 1000 0.4", 0.4);
    EXPECT_NEAR(Peak(fall, 0.0, 0.002), 1.0, 0.01);
    // 60 dB down is a factor of 0.001. Half the decay time gives half the decibels, 30 dB, and so
    // the square root, about 0.032.
    EXPECT_NEAR(Peak(fall, 0.099, 0.101), std::sqrt(0.001), 0.002);
    EXPECT_LT(Peak(fall, 0.2, 0.4), 0.0011);
    // Each note of a line has its own.
    const auto line = Render("decay 0.05 notes 0.1 A4 A4", 0.2);
    // The second note starts at full level again. Under one envelope for the whole line it would
    // be 120 dB down by 0.1 s.
    EXPECT_GT(Peak(line, 0.1, 0.102), 0.9);
}

TEST(Synthesizer, PitchesFollowHertzNotesAndSweeps) {
    // One cycle either way is allowed, since a crossing at the edge of the window may not be
    // counted.
    EXPECT_NEAR(Cycles(Render("tone 1000 1", 1.0), 0.0, 1.0), 1000, 1);
    EXPECT_NEAR(Cycles(Render("tone A4 1", 1.0), 0.0, 1.0), 440, 1);
    // Note names follow equal temperament from A4 = 440 Hz: C5 is three semitones up, 440 x
    // 2^(3/12) = 523.25 Hz.
    EXPECT_NEAR(Cycles(Render("tone C5 1", 1.0), 0.0, 1.0), 523, 1);
    EXPECT_NEAR(Cycles(Render("tone Bb3 1", 1.0), 0.0, 1.0), 233, 1);
    EXPECT_NEAR(Cycles(Render("tone F#2 1", 1.0), 0.0, 1.0), 92, 1);
    // Square, saw and triangle keep the pitch.
    for (const char* wave : {"square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        EXPECT_NEAR(Cycles(Render(std::string("wave ") + wave + " tone 300 1", 1.0), 0.0, 1.0), 300, 1);
    }
    // A sweep glides evenly in pitch: 200 -> 800 Hz passes 400 Hz half way.
    const auto sweep = Render("sweep 200 800 1", 1.0);
    // The pitch is 200 x 4^t, which makes about 21.5 cycles in the first tenth, 40 around the
    // middle and 75 in the last. A sweep linear in hertz would pass 500 Hz half way and give 50
    // there.
    EXPECT_NEAR(Cycles(sweep, 0.0, 0.1), 21, 2);
    EXPECT_NEAR(Cycles(sweep, 0.45, 0.55), 40, 2);
    EXPECT_NEAR(Cycles(sweep, 0.9, 1.0), 75, 2);
    // Notes hold for their beats; "_" rests.
    const auto notes = Render("notes 0.1 A4 _ A4*2", 0.4);
    EXPECT_GT(Peak(notes, 0.0, 0.1), 0.9);
    EXPECT_EQ(Peak(notes, 0.1, 0.2), 0.0);
    // "A4*2" lasts two beats, 0.2 s, and 440 x 0.2 is 88 cycles.
    EXPECT_NEAR(Cycles(notes, 0.2, 0.4), 88, 1);
}

TEST(Synthesizer, LowpassTakesTheEdgeOffNoise) {
    // Mean step between samples: large for white noise, small once filtered.
    auto roughness = [](const std::vector<std::int16_t>& pcm) {
        double sum = 0.0;
        for (std::size_t i = 1; i < pcm.size(); ++i)
            sum += std::abs(pcm[i] - pcm[i - 1]);
        return sum / static_cast<double>(pcm.size() - 1);
    };
    const double white = roughness(Render("noise 0.5", 0.5));
    const double dull = roughness(Render("lowpass 300 noise 0.5", 0.5));
    EXPECT_GT(white, 10000.0);
    EXPECT_LT(dull, white / 20.0);
}

TEST(Synthesizer, TheSameRecipeMakesTheSameSamples) {
    const std::string text = "noise 0.2 | at 0.05 wave saw lowpass 900 sweep 300 100 0.1 | notes 0.05 C4 E4";
    // Holds only if the noise comes from a sequence that starts the same way at each synthesis.
    EXPECT_EQ(Render(text, 0.2), Render(text, 0.2));
    // Two noise layers are not the same noise; a repeat is the same sounds again.
    const auto pair = Render("noise 0.1 | at 0.1 noise 0.1", 0.2);
    // 4410 samples are 0.1 s, so this compares the first layer's noise with that of the second,
    // which starts at 0.1 s.
    EXPECT_FALSE(std::equal(pair.begin(), pair.begin() + 4410, pair.begin() + 4410));
    const auto twice = Render("noise 0.05 rest 0.05 repeat 2", 0.2);
    // The rest is repeated with the noise, so one round lasts 0.1 s and the second begins at
    // sample 4410.
    EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 4410, twice.begin() + 4410));
    EXPECT_EQ(Peak(twice, 0.15, 0.2), 0.0);
}

TEST(Synthesizer, ALoopOfWholeCyclesMeetsItself) {
    // 55 Hz and 110 Hz over 2 s make 110 and 220 whole cycles, so both layers end where they
    // began. A part of a cycle left over would make a jump at the seam.
    const auto hum = Render("gain 0.6 tone 55 2 | gain 0.3 wave triangle tone 110 2", 2.0);
    // The step across the seam is no larger than the steps inside the clip.
    int inside = 0;
    for (std::size_t i = 1; i < hum.size(); ++i)
        inside = std::max(inside, std::abs(hum[i] - hum[i - 1]));
    EXPECT_LE(std::abs(hum.front() - hum.back()), inside);
}

TEST(SoundRecipe, ReadsSoundsOntoTheTimeline) {
    SoundRecipe r;
    std::string error;
    ASSERT_TRUE(SoundRecipe::Parse("wave square gain 0.5 attack 0.01 tone A4 0.2 rest 0.1 sweep 100 50 0.3 "
                                   "| at 0.25 lowpass 800 noise 0.5 repeat 2",
                                   r, error))
        << error;
    // Tone, sweep, noise and the noise's second play. The rest makes no sound of its own and only
    // moves the next start.
    ASSERT_EQ(r.sounds.size(), 4u);
    EXPECT_EQ(r.sounds[0].wave, SoundRecipe::Wave::Square);
    EXPECT_DOUBLE_EQ(r.sounds[0].from, 440.0);
    EXPECT_DOUBLE_EQ(r.sounds[0].gain, 0.5);
    EXPECT_DOUBLE_EQ(r.sounds[0].attack, 0.01);
    // 0.2 s of tone and 0.1 s of rest come before the sweep.
    EXPECT_DOUBLE_EQ(r.sounds[1].start, 0.3);
    EXPECT_DOUBLE_EQ(r.sounds[1].to, 50.0);
    EXPECT_EQ(r.sounds[2].wave, SoundRecipe::Wave::Noise);
    EXPECT_DOUBLE_EQ(r.sounds[2].gain, 1.0) << "settings belong to their layer";
    EXPECT_DOUBLE_EQ(r.sounds[2].lowpass, 800.0);
    // The repeat starts where the first play ends, 0.25 + 0.5.
    EXPECT_DOUBLE_EQ(r.sounds[3].start, 0.75);
    // The end of the longest layer, 0.75 + 0.5; the first layer is over at 0.6 s.
    EXPECT_DOUBLE_EQ(r.duration, 1.25);

    // Reuses the filled recipe on purpose: Parse has to clear the earlier sounds and duration,
    // even for a text of blanks.
    ASSERT_TRUE(SoundRecipe::Parse(" \t", r, error)) << error;
    EXPECT_TRUE(r.sounds.empty());
    EXPECT_EQ(r.duration, 0.0);
}

TEST(SoundRecipe, BadRecipesNameTheToken) {
    const std::string words =
        "(tone, sweep, noise, rest, notes, wave, gain, attack, decay, release, lowpass, at, "
        "repeat, |)";
    // Each recipe goes with its full error text, and an empty text means that it must parse.
    // Tokens are counted from 1. "noise 0.1|" shows that the bar needs no space before it and that
    // nothing has to follow it.
    const std::pair<const char*, std::string> cases[] = {
        {"tonee 440 1", "token 1 \"tonee\": not a sound or a setting " + words},
        {"tone 440 1 Tone 220 1", "token 4 \"Tone\": not a sound or a setting " + words},
        {"tone 440",
         "token 1 \"tone\": expected a duration in seconds (a number more than 0) after it, got the end "
         "of the recipe"},
        {"tone 440 0.2s",
         "token 3 \"0.2s\": expected a duration in seconds (a number more than 0) for \"tone\""},
        {"tone 440 0", "token 3 \"0\": expected a duration in seconds (a number more than 0) for \"tone\""},
        {"tone H4 1",
         "token 2 \"H4\": expected a frequency (hertz more than 0, up to 20000, or a note such as A4) "
         "for \"tone\""},
        {"sweep 100 -5 1",
         "token 3 \"-5\": expected a frequency (hertz more than 0, up to 20000, or a note such as "
         "A4) for \"sweep\""},
        {"noise 0.1|", ""},
        {"gain 11 tone 440 1",
         "token 2 \"11\": expected a level from 0 to 10 (1: a full-scale tone) for \"gain\""},
        {"decay -1", "token 2 \"-1\": expected seconds (a number, 0 or more) for \"decay\""},
        {"lowpass 0.5", "token 2 \"0.5\": expected a cut-off in hertz (0 for none, else 1 to 20000) for "
                        "\"lowpass\""},
        {"wave sqaure", "token 2 \"sqaure\": expected sine, square, saw or triangle for \"wave\""},
        {"wave",
         "token 1 \"wave\": expected sine, square, saw or triangle after it, got the end of the recipe"},
        {"tone 440 1 at 0.5", "token 4 \"at\": a layer's start must come before its first sound"},
        {"notes 0.1 gain 1", "token 1 \"notes\": expected at least one note after the beat"},
        {"notes 0.1 A4 Cx4", "token 4 \"Cx4\": expected a note such as C4, F#3 or Bb2, or _ for a rest"},
        {"notes 0.1 A4*x", "token 3 \"A4*x\": expected a count of beats after '*' (a number more than 0)"},
        {"repeat 2", "token 1 \"repeat\": nothing before it in this layer to repeat"},
        {"tone 1 1 repeat 1.5", "token 5 \"1.5\": expected a count of plays from 1 to 1000 for \"repeat\""},
        {"tone 440 400 tone 440 300", "lasts 700 s, more than 600 s"},
        {"tone 440 100 repeat 7", "token 4 \"repeat\": the layer would last more than 600 s"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        SoundRecipe r;
        std::string error;
        // Success and an empty error must go together, so a recipe that parses may leave no
        // message behind.
        EXPECT_EQ(SoundRecipe::Parse(text, r, error), expected.empty());
        EXPECT_EQ(error, expected);
    }
}

TEST(SynthesizeClip, ErrorsNameTheClipAndTheToken) {
    AudioClip clip;
    clip.SetName("Shot");
    clip.length = 0.3f;
    clip.recipe = "noise 0.3 tonne 3 1";
    std::vector<std::int16_t> pcm;
    std::string error;
    // "tonne" is the third token; the two before it are valid, so the count runs over the whole
    // recipe.
    EXPECT_FALSE(SynthesizeClip(clip, Rate, pcm, error));
    EXPECT_EQ(error,
              "audio clip 'Shot': recipe token 3 \"tonne\": not a sound or a setting (tone, sweep, noise, "
              "rest, notes, wave, gain, attack, decay, release, lowpass, at, repeat, |)");
    clip.recipe = "noise 0.5";
    // A recipe shorter than its clip is padded with silence, but one that is longer is refused,
    // not cut.
    EXPECT_FALSE(SynthesizeClip(clip, Rate, pcm, error));
    EXPECT_EQ(error, "audio clip 'Shot': its recipe lasts 0.5 s, longer than its length 0.3 s");
    clip.recipe = "noise 0.3";
    // A recipe that exactly fills the clip is accepted, and 0.3 s gives 13230 samples.
    ASSERT_TRUE(SynthesizeClip(clip, Rate, pcm, error)) << error;
    EXPECT_EQ(pcm.size(), 13230u);
}

} // namespace
} // namespace engine
