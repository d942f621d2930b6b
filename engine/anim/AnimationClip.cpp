#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
bool ParseProperty(const std::string& text, TrackProperty& out) {
    if (text == "position")
        out = TrackProperty::Position;
    else if (text == "rotation")
        out = TrackProperty::Rotation;
    else if (text == "scale")
        out = TrackProperty::Scale;
    else if (text == "active")
        out = TrackProperty::Active;
    else
        return false;
    return true;
}
} // namespace

Vector3 AnimationTrack::Sample(float t) const {
    if (times.empty())
        return {};
    if (t <= times.front())
        return values.front();
    if (t >= times.back())
        return values.back();
    const auto upper = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(upper - times.begin());
    if (property == TrackProperty::Active)
        return values[i - 1];
    const float span = times[i] - times[i - 1];
    const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
    if (property == TrackProperty::Rotation) {
        const Quaternion q =
            Quaternion::Slerp(Quaternion::Euler(values[i - 1]), Quaternion::Euler(values[i]), f);
        return q.EulerAngles();
    }
    return Vector3::Lerp(values[i - 1], values[i], f);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string& error) {
    auto clip = std::make_unique<AnimationClip>();
    const std::string name = json.value("name", std::string());
    const std::string where = "animation clip '" + name + "'";
    if (name.empty()) {
        error = "an animation clip needs a \"name\"";
        return nullptr;
    }
    clip->SetName(name);
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() <= 0.0f) {
            error = where + ": \"length\" must be a number of seconds above 0";
            return nullptr;
        }
        clip->length = json["length"].get<float>();
    }
    clip->loop = json.value("loop", false);
    for (const auto& t : json.value("tracks", Json::array())) {
        AnimationTrack track;
        track.path = t.value("path", std::string());
        if (!ParseProperty(t.value("property", std::string()), track.property)) {
            error = where + ": track '" + track.path +
                    "': \"property\" must be position, rotation, scale or active";
            return nullptr;
        }
        const std::size_t width = track.property == TrackProperty::Active ? 2 : 4;
        float last = -1.0f;
        for (const auto& key : t.value("keys", Json::array())) {
            if (!key.is_array() || key.size() != width ||
                !std::all_of(key.begin(), key.end(), [](const Json& n) { return n.is_number(); })) {
                error = where + ": track '" + track.path + "': each key must be [time, " +
                        (width == 2 ? "0 or 1]" : "x, y, z]") + ", got " + key.dump();
                return nullptr;
            }
            const float time = key[0].get<float>();
            if (time < last) {
                error = where + ": track '" + track.path + "': key times must not go back";
                return nullptr;
            }
            last = time;
            track.times.push_back(time);
            track.values.push_back(
                width == 2 ? Vector3{key[1].get<float>(), 0, 0}
                           : Vector3{key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
        }
        if (track.times.empty()) {
            error = where + ": track '" + track.path + "' has no keys";
            return nullptr;
        }
        clip->tracks.push_back(std::move(track));
    }
    for (const auto& e : json.value("events", Json::array())) {
        if (!e.contains("time") || !e["time"].is_number() || !e.contains("operation") ||
            !e["operation"].is_string()) {
            error = where + ": each event needs a \"time\" and an \"operation\", got " + e.dump();
            return nullptr;
        }
        clip->events.push_back({e["time"].get<float>(), e["operation"].get<std::string>()});
    }
    return clip;
}

} // namespace engine
