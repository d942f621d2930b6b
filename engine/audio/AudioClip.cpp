/*
 * Turns one JSON entry into a sound clip and checks that its synthesis recipe fits its length.
 * FromJson takes the fields in whatever order the entry yields them and stops at the first wrong
 * one, so the checks that need several fields wait until the loop is done. It ends with
 * ReadRecipe, which can be called again later for the parsed form, because the clip keeps only the
 * recipe's text. Both report a failure through `error`, with null or false as the result.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/SoundRecipe.h"
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
std::string Got(const Json& v) {
    return KindOf(v);
}

// A recipe may end early (silence follows) but not run past the clip: the clock would cut
// it. Half a millisecond of slack absorbs decimal rounding.
constexpr double LengthSlack = 0.0005;

// Default stream formatting keeps messages short: 0.2 reads "0.2", where std::to_string would give
// "0.200000".
std::string Seconds(double s) {
    std::ostringstream text;
    text << s;
    return text.str();
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "an audio clip must be an object, got " + Got(entry);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    for (const auto& [key, v] : entry.items()) {
        // "kind" is checked but not stored; accepting it here keeps it out of the unknown-field
        // error below.
        if (key == "name" || key == "kind") {
            if (!v.is_string()) {
                error = key + ": expected a text, got " + Got(v);
                return nullptr;
            }
            if (key == "name")
                clip->SetName(v.get<std::string>());
        } else if (key == "length") {
            // The type test must come first, since get<double>() throws on a text. The limits are
            // tested on the double, before it is narrowed to the clip's float.
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0) {
                error = "length: expected seconds (a number, 0 or more), got " + Got(v);
                return nullptr;
            }
            if (v.get<double>() > AudioClip::MaxLength) {
                error = "length: expected at most 600 seconds, got " + Got(v);
                return nullptr;
            }
            clip->length = v.get<float>();
        } else if (key == "loop") {
            if (!v.is_boolean()) {
                error = "loop: expected true or false, got " + Got(v);
                return nullptr;
            }
            clip->loop = v.get<bool>();
        } else if (key == "gain") {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0 ||
                v.get<double>() > 1.0) {
                error = "gain: expected a level from 0 to 1, got " + Got(v);
                return nullptr;
            }
            clip->gain = v.get<float>();
        } else if (key == "music") {
            if (!v.is_boolean()) {
                error = "music: expected true or false, got " + Got(v);
                return nullptr;
            }
            clip->music = v.get<bool>();
        } else if (key == "recipe") {
            // A list holds one layer a text, for recipes too long to read on one line.
            const bool layers = v.is_array() && !v.empty() &&
                                std::all_of(v.begin(), v.end(), [](const Json& l) { return l.is_string(); });
            // An empty list is refused, as `layers` needs at least one text, while an empty text
            // passes and means silence.
            if (!v.is_string() && !layers) {
                error = "recipe: expected a text, or a list of texts (one layer each), got " + Got(v);
                return nullptr;
            }
            if (v.is_string()) {
                clip->recipe = v.get<std::string>();
            } else {
                // Joins the layers into the one-line form: ["tone 440 0.2", "tone 880 0.2"]
                // becomes "tone 440 0.2 | tone 880 0.2". Empty texts at the head of the list add
                // no separator.
                for (const Json& layer : v)
                    clip->recipe += (clip->recipe.empty() ? "" : " | ") + layer.get<std::string>();
            }
        } else {
            error = "an audio clip has no field '" + key + "' (name, length, loop, gain, music, recipe)";
            return nullptr;
        }
    }
    if (clip->Name().empty()) {
        error = "an audio clip needs a name";
        return nullptr;
    }
    // Looked up in the entry, because the clip's default of 0 cannot be told from a length given
    // as 0.
    if (!entry.contains("length")) {
        error = "audio clip '" + clip->Name() + "' needs a length in seconds";
        return nullptr;
    }
    // Parsed only to refuse a bad recipe at load time; the result is dropped.
    SoundRecipe recipe;
    if (!clip->ReadRecipe(recipe, error))
        return nullptr;
    return clip;
}

bool AudioClip::ReadRecipe(SoundRecipe& out, std::string& error) const {
    const std::string self = "audio clip '" + Name() + "'";
    if (!SoundRecipe::Parse(recipe, out, error)) {
        error = self + ": recipe " + error;
        return false;
    }
    // With a length of 0.2, a recipe of 0.2004 s passes and one of 0.201 s is refused.
    if (out.duration > static_cast<double>(length) + LengthSlack) {
        error = self + ": its recipe lasts " + Seconds(out.duration) + " s, longer than its length " +
                Seconds(static_cast<double>(length)) + " s";
        return false;
    }
    return true;
}

} // namespace engine
