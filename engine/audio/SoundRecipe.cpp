/*
 * Turns recipe text into a flat list of timed sounds. The text is cut into tokens, and Parser
 * walks them once: each statement reads its own arguments, then changes the current layer's
 * settings or places sounds at the layer's cursor. A sound copies the settings as they stand when
 * it is placed, so a setting affects only what follows it in its layer. Layers share one list and
 * may overlap in time, and the recipe lasts until the latest layer ends. The first wrong token
 * ends the parse with a message, leaving the sounds read before it in the output.
 */
#include "engine/audio/SoundRecipe.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {

namespace {

constexpr double MaxHertz = 20000.0;
constexpr double MaxGain = 10.0;
constexpr int MaxRepeat = 1000;
// Caps what `repeat` can multiply: two repeats of 1000 in a row would turn one very short sound
// into a million.
constexpr std::size_t MaxSounds = 100000;
constexpr const char* Words =
    "tone, sweep, noise, rest, notes, wave, gain, attack, decay, release, lowpass, at, "
    "repeat, |";

// Splits at white space, and makes each bar a token of its own even without spaces: "rest 1|noise
// 2" gives rest, 1, |, noise, 2.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty())
            out.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is emptied before the next token is
        // gathered.
        current.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else if (c == '|') {
            flush();
            out.emplace_back("|");
        } else {
            current += c;
        }
    }
    // The last token has no separator after it to flush it.
    flush();
    return out;
}

// The whole token must be a number: "0.2s" stops at the s and is refused. from_chars reads "inf"
// and "nan" as numbers, hence the finite check. It ignores the locale, so the decimal sign is a
// point everywhere.
std::optional<double> Number(std::string_view token) {
    double value = 0.0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b', octaves 0..9.
std::optional<double> NoteHertz(std::string_view token) {
    static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
        return std::nullopt;
    int semitone = Semitones[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#' || token[i] == 'b') {
        semitone += token[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must be left. For "A#" the length test fails first, so the character past
    // the end is not read.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '9')
        return std::nullopt;
    // Note numbers count semitones with A4 at 69: 12 * (4 + 1) + 9. C4 is 60, nine semitones
    // lower, about 261.6 Hz. Cb4 comes to 59, the same as B3.
    const int midi = 12 * (token[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::string Quoted(std::string_view token) {
    return "\"" + std::string(token) + "\"";
}

// Holds references to the caller's recipe and error text, so both must outlive it. The position
// only moves forward, so one object parses one text.
class Parser {
public:
    Parser(std::string_view text, SoundRecipe& out, std::string& error)
        : tokens_(Tokens(text)), out_(out), error_(error) {}

    bool Run() {
        // Clears whatever the caller's recipe held. The first layer is opened here because no bar
        // comes before it.
        out_ = SoundRecipe{};
        StartLayer();
        while (pos_ < tokens_.size()) {
            const std::size_t at = pos_++;
            if (!Statement(at))
                return false;
        }
        // Checked at the end because sounds that pass one by one can add up: two rests of 400 s
        // make 800 s. No single token is to blame, so the message names none.
        if (out_.duration > SoundRecipe::MaxDuration) {
            error_ = "lasts " + Seconds(out_.duration) + " s, more than " +
                     Seconds(SoundRecipe::MaxDuration) + " s";
            return false;
        }
        return true;
    }

private:
    // When `ok` is false the error text is already written, so callers just pass the failure on.
    struct Value {
        double number = 0.0;
        bool ok = false;
    };

    static std::string Seconds(double s) {
        // to_string writes six decimals, so 0.25 arrives as "0.250000" and 600 as "600.000000".
        // Trimming zeros stops at the point, which keeps the zeros of 600, and the point itself
        // then goes.
        std::string text = std::to_string(s);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    // Returns false so that a caller can fail and return in one statement. Tokens are counted from
    // 1 in the message.
    bool Fail(std::size_t token, const std::string& why) {
        error_ = "token " + std::to_string(token + 1) + " " + Quoted(tokens_[token]) + ": " + why;
        return false;
    }

    // The next token as a number that `valid` accepts; `what` says what is wanted.
    Value Argument(std::size_t keyword, const char* what, bool (*valid)(double)) {
        // With no token left to blame, the message points at the keyword; otherwise it points at
        // the wrong argument.
        if (pos_ >= tokens_.size()) {
            Fail(keyword, std::string("expected ") + what + " after it, got the end of the recipe");
            return {};
        }
        const std::size_t at = pos_++;
        const auto number = Number(tokens_[at]);
        if (!number || !valid(*number)) {
            Fail(at, std::string("expected ") + what + " for " + Quoted(tokens_[keyword]));
            return {};
        }
        return {*number, true};
    }
    Value Duration(std::size_t keyword) {
        return Argument(keyword, "a duration in seconds (a number more than 0)",
                        [](double v) { return v > 0.0 && v <= SoundRecipe::MaxDuration; });
    }
    Value Hertz(std::size_t keyword) {
        // Notes begin with a capital A to G, which no decimal number does, so trying them first
        // cannot hide a number. They need no range check: the highest, B#9, is about 16744 Hz.
        if (pos_ < tokens_.size())
            if (const auto note = NoteHertz(tokens_[pos_])) {
                ++pos_;
                return {*note, true};
            }
        return Argument(keyword, "a frequency (hertz more than 0, up to 20000, or a note such as A4)",
                        [](double v) { return v > 0.0 && v <= MaxHertz; });
    }

    void StartLayer() {
        layer_ = Layer{};
        // Marks where this layer's sounds begin in the shared list, so that Repeat copies no other
        // layer's.
        layer_.first = out_.sounds.size();
        ++layerIndex_;
    }

    void Place(SoundRecipe::Wave wave, double duration, double from, double to) {
        // Silence adds no entry and only moves the cursor. It still counts towards the duration,
        // so a rest at the end lengthens the recipe.
        if (wave != SoundRecipe::Wave::Silence) {
            SoundRecipe::Sound s = layer_.shape;
            s.wave = wave;
            s.start = layer_.cursor;
            s.duration = duration;
            s.from = from;
            s.to = to;
            // Built from the layer and the position in the list, so noises placed separately get
            // differing seeds while the same text always gives the same ones. The first sound of
            // the first layer gets 7919 + 0 + 1 = 7920.
            s.seed = static_cast<std::uint32_t>(layerIndex_ * 7919u + out_.sounds.size() * 104729u + 1u);
            out_.sounds.push_back(s);
        }
        layer_.cursor += duration;
        layer_.started = true;
        out_.duration = std::max(out_.duration, layer_.cursor);
    }

    bool Statement(std::size_t at) {
        const std::string& word = tokens_[at];
        using Wave = SoundRecipe::Wave;
        if (word == "|") {
            StartLayer();
            return true;
        }
        if (word == "tone") {
            const Value f = Hertz(at);
            // The duration is read only after a good frequency; otherwise a second failure would
            // overwrite the first message.
            const Value d = f.ok ? Duration(at) : Value{};
            if (d.ok)
                Place(layer_.wave, d.number, f.number, f.number);
            return d.ok;
        }
        if (word == "sweep") {
            const Value f0 = Hertz(at);
            const Value f1 = f0.ok ? Hertz(at) : Value{};
            const Value d = f1.ok ? Duration(at) : Value{};
            if (d.ok)
                Place(layer_.wave, d.number, f0.number, f1.number);
            return d.ok;
        }
        if (word == "noise" || word == "rest") {
            const Value d = Duration(at);
            if (d.ok)
                Place(word == "noise" ? Wave::Noise : Wave::Silence, d.number, 0.0, 0.0);
            return d.ok;
        }
        if (word == "notes")
            return Notes(at);
        if (word == "wave")
            return WaveSetting(at);
        if (word == "gain")
            return Setting(at, layer_.shape.gain, "a level from 0 to 10 (1: a full-scale tone)",
                           [](double v) { return v >= 0.0 && v <= MaxGain; });
        if (word == "attack" || word == "decay" || word == "release") {
            double& field = word == "attack"  ? layer_.shape.attack
                            : word == "decay" ? layer_.shape.decay
                                              : layer_.shape.release;
            return Setting(at, field, "seconds (a number, 0 or more)",
                           [](double v) { return v >= 0.0 && v <= SoundRecipe::MaxDuration; });
        }
        if (word == "lowpass")
            return Setting(at, layer_.shape.lowpass, "a cut-off in hertz (0 for none, else 1 to 20000)",
                           [](double v) { return v == 0.0 || (v >= 1.0 && v <= MaxHertz); });
        if (word == "at") {
            // Repeat measures the layer from its beginning, so that must not move once something
            // is placed. A rest counts as placed too.
            if (layer_.started)
                return Fail(at, "a layer's start must come before its first sound");
            const Value t = Argument(at, "a start in seconds (a number, 0 or more)",
                                     [](double v) { return v >= 0.0 && v <= SoundRecipe::MaxDuration; });
            if (t.ok) {
                layer_.begin = t.number;
                layer_.cursor = t.number;
            }
            return t.ok;
        }
        if (word == "repeat")
            return Repeat(at);
        return Fail(at, std::string("not a sound or a setting (") + Words + ")");
    }

    // Writes the field only when the argument is accepted.
    bool Setting(std::size_t at, double& field, const char* what, bool (*valid)(double)) {
        const Value v = Argument(at, what, valid);
        if (v.ok)
            field = v.number;
        return v.ok;
    }

    bool WaveSetting(std::size_t at) {
        static constexpr std::pair<const char*, SoundRecipe::Wave> Waves[] = {
            {"sine", SoundRecipe::Wave::Sine},
            {"square", SoundRecipe::Wave::Square},
            {"saw", SoundRecipe::Wave::Saw},
            {"triangle", SoundRecipe::Wave::Triangle}};
        if (pos_ >= tokens_.size())
            return Fail(at, "expected sine, square, saw or triangle after it, got the end of the recipe");
        const std::size_t name = pos_++;
        for (const auto& [text, wave] : Waves)
            if (tokens_[name] == text) {
                layer_.wave = wave;
                return true;
            }
        return Fail(name, "expected sine, square, saw or triangle for \"wave\"");
    }

    // notes BEAT NOTE...: each note (or "_" for a rest) lasts a beat, "*N" holds it N beats.
    bool Notes(std::size_t at) {
        // With a beat of 0.25 in a new layer, "C4 E4*2 _ G4" puts C4 at 0, E4 at 0.25 for 0.5 s, a
        // rest at 0.75 and G4 at 1, ending at 1.25.
        const Value beat = Duration(at);
        if (!beat.ok)
            return false;
        std::size_t count = 0;
        while (pos_ < tokens_.size()) {
            const std::string& token = tokens_[pos_];
            // The list ends at the first token that cannot begin a note, which is left for
            // Statement. Statement words are lower case, so none is taken for a note.
            if (token.empty() || (token[0] != '_' && (token[0] < 'A' || token[0] > 'G')))
                break;
            const std::size_t note = pos_++;
            const std::size_t star = token.find('*');
            // Without a star, find gives npos and substr takes the whole token.
            const std::string_view name = std::string_view(token).substr(0, star);
            double beats = 1.0;
            if (star != std::string::npos) {
                const auto n = Number(std::string_view(token).substr(star + 1));
                if (!n || *n <= 0.0 || *n > 1000.0)
                    return Fail(note, "expected a count of beats after '*' (a number more than 0)");
                beats = *n;
            }
            const double duration = beat.number * beats;
            if (name == "_") {
                Place(SoundRecipe::Wave::Silence, duration, 0.0, 0.0);
            } else if (const auto hz = NoteHertz(name)) {
                Place(layer_.wave, duration, *hz, *hz);
            } else {
                return Fail(note, "expected a note such as C4, F#3 or Bb2, or _ for a rest");
            }
            ++count;
        }
        if (count == 0)
            return Fail(at, "expected at least one note after the beat");
        return true;
    }

    // repeat N: what the layer has so far plays N times in all.
    bool Repeat(std::size_t at) {
        const Value n = Argument(at, "a count of plays from 1 to 1000",
                                 [](double v) { return v >= 1.0 && v <= MaxRepeat && v == std::floor(v); });
        if (!n.ok)
            return false;
        // The span runs from the layer's start to its cursor, so rests count: a closing rest
        // becomes the gap between plays. A layer begun at 1 with its cursor at 3 has a span of 2;
        // "repeat 3" adds copies 2 and 4 s later and leaves the cursor at 7.
        const double span = layer_.cursor - layer_.begin;
        if (span <= 0.0)
            return Fail(at, "nothing before it in this layer to repeat");
        if (span * n.number > SoundRecipe::MaxDuration)
            return Fail(at, "the layer would last more than " + Seconds(SoundRecipe::MaxDuration) + " s");
        // Fixed before copying, since the list grows in the loop. A second repeat takes in these
        // copies too, so "repeat 2 repeat 3" makes six plays.
        const std::size_t end = out_.sounds.size();
        if ((end - layer_.first) * static_cast<std::size_t>(n.number) > MaxSounds)
            return Fail(at, "the recipe would hold more than " + std::to_string(MaxSounds) + " sounds");
        for (int round = 1; round < static_cast<int>(n.number); ++round)
            for (std::size_t i = layer_.first; i < end; ++i) {
                // A copy keeps its seed, so repeated noise sounds the same in each play.
                SoundRecipe::Sound copy = out_.sounds[i];
                copy.start += span * round;
                out_.sounds.push_back(copy);
            }
        layer_.cursor = layer_.begin + span * n.number;
        out_.duration = std::max(out_.duration, layer_.cursor);
        return true;
    }

    struct Layer {
        SoundRecipe::Sound shape; // the settings so far
        // Kept apart from `shape` because noise and rests bring their own wave; a tone after them
        // still uses this one.
        SoundRecipe::Wave wave = SoundRecipe::Wave::Sine;
        double begin = 0.0;    // where the layer starts
        double cursor = 0.0;   // where its next sound goes
        std::size_t first = 0; // its first sound in the recipe
        bool started = false;  // a sound or rest was placed
    };

    std::vector<std::string> tokens_;
    std::size_t pos_ = 0;
    SoundRecipe& out_;
    std::string& error_;
    Layer layer_;
    std::uint32_t layerIndex_ = 0;
};

} // namespace

bool SoundRecipe::Parse(std::string_view text, SoundRecipe& out, std::string& error) {
    return Parser(text, out, error).Run();
}

} // namespace engine
