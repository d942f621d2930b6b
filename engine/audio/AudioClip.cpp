#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

namespace {
std::string Got(const Json& v) {
    return std::string(v.type_name()) + " " + v.dump();
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromJson(const Json& entry, std::string& error) {
    if (!entry.is_object()) {
        error = "an audio clip must be an object, got " + Got(entry);
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    for (const auto& [key, v] : entry.items()) {
        if (key == "name" || key == "kind") {
            if (!v.is_string()) {
                error = key + ": expected a text, got " + Got(v);
                return nullptr;
            }
            if (key == "name")
                clip->SetName(v.get<std::string>());
        } else if (key == "length") {
            if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0.0) {
                error = "length: expected seconds (a number, 0 or more), got " + Got(v);
                return nullptr;
            }
            clip->length = v.get<float>();
        } else if (key == "loop") {
            if (!v.is_boolean()) {
                error = "loop: expected true or false, got " + Got(v);
                return nullptr;
            }
            clip->loop = v.get<bool>();
        } else if (key == "recipe") {
            if (!v.is_string()) {
                error = "recipe: expected a text, got " + Got(v);
                return nullptr;
            }
            clip->recipe = v.get<std::string>();
        } else {
            error = "an audio clip has no field '" + key + "' (name, length, loop, recipe)";
            return nullptr;
        }
    }
    if (clip->Name().empty()) {
        error = "an audio clip needs a name";
        return nullptr;
    }
    if (!entry.contains("length")) {
        error = "audio clip '" + clip->Name() + "' needs a length in seconds";
        return nullptr;
    }
    return clip;
}

} // namespace engine
