/*
 * Parses clips from JSON and samples their tracks at a time in seconds. FromJson checks the keys
 * before storing them, so a parsed track has at least one key, as many values as times, and times
 * that never go back. It then calls Prepare, which turns Euler keys into quaternions and stores
 * constants for each stretch between them. Rotation uses these when they are there and converts
 * the keys on the way otherwise; Sample returns vectors for every property and goes through
 * Rotation between the keys of a rotation track.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/JsonFields.h"
#include "engine/core/JsonText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {
// On an unknown word this returns false and leaves `out` as it was, so the caller must test the
// result.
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

// Derived data is cleared first, so a second call starts afresh. Afterwards a rotation track has
// one arc fewer than it has rotations, and Rotation takes that relation as the sign of a prepared
// track.
void AnimationTrack::Prepare() {
    rotations.clear();
    arcs.clear();
    held = !values.empty() && times.size() == values.size() &&
           std::all_of(values.begin(), values.end(), [&](const Vector3& v) { return v == values.front(); });
    if (property != TrackProperty::Rotation)
        return;
    rotations.reserve(values.size());
    // Each key is compared with the stored, possibly flipped key before it, so the sign carries
    // along the chain and neighbours end up with a dot product of 0 or more.
    for (const Vector3& v : values) {
        Quaternion q = Quaternion::Euler(v);
        // The same turn, on the short way from the key before.
        if (!rotations.empty() && Quaternion::Dot(rotations.back(), q) < 0.0f)
            q = Quaternion{-q.x, -q.y, -q.z, -q.w};
        rotations.push_back(q);
    }
    // Three keys give two arcs and one key gives none; the test for empty keeps 0 - 1 from
    // wrapping round to a huge size.
    arcs.resize(rotations.empty() ? 0 : rotations.size() - 1);
    for (std::size_t i = 0; i + 1 < rotations.size(); ++i) {
        // As Quaternion::Slerp decides it: nearly equal keys are interpolated linearly.
        const float d = Quaternion::Dot(rotations[i], rotations[i + 1]);
        // The arc stays all zero, which Rotation reads as a linear stretch. This also keeps the
        // sine below away from 0: a dot of 0.9995 is an angle of about 0.032 radians.
        if (d > 0.9995f)
            continue;
        const float angle = std::acos(std::min(d, 1.0f));
        arcs[i] = {angle, 1.0f / std::sin(angle), std::cos(angle) / std::sin(angle)};
    }
}

Quaternion AnimationTrack::Rotation(float t, bool normalised) const {
    if (times.empty())
        return Quaternion::Identity();
    // The test sees sizes only. Values edited in place keep showing the old rotations until
    // Prepare runs again.
    const bool prepared = rotations.size() == values.size() && arcs.size() + 1 == rotations.size();
    auto key = [&](std::size_t i) {
        return prepared ? rotations[i] : Quaternion::Euler(values[i]);
    };
    if (t <= times.front())
        return key(0);
    if (t >= times.back())
        return key(times.size() - 1);
    // The returns above leave t strictly inside the keys, so there is a key on both sides. With
    // times 0, 1, 2 and t = 1, i is 2 and f is 0: the stretch that starts at the key is used.
    const auto upper = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(upper - times.begin());
    const float span = times[i] - times[i - 1];
    const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
    if (!prepared)
        return Quaternion::Slerp(key(i - 1), key(i), f);
    const Quaternion& a = rotations[i - 1];
    const Quaternion& b = rotations[i];
    if (a == b)
        return a; // a held stretch shows its key, not a renormalised blend of it with itself
    const Arc& arc = arcs[i - 1];
    // These linear weights stand for stretches whose arc was left at zero.
    float wa = 1.0f - f;
    float wb = f;
    if (arc.angle > 0.0f) {
        // sin((1 - f)·angle) = sin(angle)·cos(f·angle) − cos(angle)·sin(f·angle): one sine and
        // cosine of one angle, which the compiler takes in one call.
        const float s = std::sin(f * arc.angle);
        const float c = std::cos(f * arc.angle);
        // The result equals sin((1 - f)·angle) / sin(angle) and sin(f·angle) / sin(angle). For an
        // angle of half pi and f = 0.5 both weights are about 0.707.
        wa = c - s * arc.cotangent;
        wb = s * arc.inverseSine;
    }
    const Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    return normalised ? q.Normalized() : q;
}

// At the ends and beyond them the Euler values come back as they were written; strictly between
// the keys a rotation is rebuilt from its quaternion.
Vector3 AnimationTrack::Sample(float t) const {
    if (property == TrackProperty::Rotation && !times.empty() && t > times.front() && t < times.back())
        return SampleRotation(t).EulerAngles();
    if (times.empty())
        return {};
    if (t <= times.front())
        return values.front();
    if (t >= times.back())
        return values.back();
    // Two keys at the same time make a jump: with times 0, 1, 1, 2 and t = 1, i is 3, so the later
    // of the two keys at 1 is shown.
    const auto upper = std::upper_bound(times.begin(), times.end(), t);
    const std::size_t i = static_cast<std::size_t>(upper - times.begin());
    // Activity keeps the earlier key until the next one is reached: keys [0, 1] and [2, 0] give 1
    // at t = 1.9 and 0 from t = 2 on.
    if (property == TrackProperty::Active)
        return values[i - 1];
    const float span = times[i] - times[i - 1];
    const float f = span > 0.0f ? (t - times[i - 1]) / span : 1.0f;
    return Vector3::Lerp(values[i - 1], values[i], f);
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string& error) {
    error.clear(); // the checked reads keep the first problem only
    auto clip = std::make_unique<AnimationClip>();
    std::string name;
    {
        // The name is read by a reader of its own, so that the messages of the second reader can
        // name the clip.
        JsonFields top(json, "animation clip", error);
        if (!top.Only({"name", "kind", "length", "loop", "tracks", "events"}) ||
            !top.Text("name", name, true))
            return nullptr;
    }
    JsonFields fields(json, "animation clip '" + Shortened(name) + "'", error);
    std::string kind;
    clip->SetName(name);
    fields.Text("kind", kind);
    // Without the field the length keeps its default. A value such as 1e-50 is above 0 as a double
    // but 0 as a float, and is refused.
    if (const Json* length = fields.Find("length")) {
        // Converted first: a length that is 0 as a float would divide by zero later.
        const bool seconds = length->is_number() && std::abs(length->get<double>()) <= double(FLT_MAX) &&
                             length->get<float>() > 0.0f;
        if (!seconds) {
            fields.Fail("\"length\" must be a number of seconds above 0, got " + KindOf(*length));
            return nullptr;
        }
        clip->length = length->get<float>();
    }
    fields.Flag("loop", clip->loop);
    const Json* tracks = fields.List("tracks");
    const Json* events = fields.List("events");
    // The reads above are judged together here; both list pointers are used below without another
    // test.
    if (!fields.Good())
        return nullptr;
    for (std::size_t i = 0; i < tracks->size(); ++i) {
        const Json& t = (*tracks)[i];
        AnimationTrack track;
        // Until its path is known a track is named by its index in messages; `named` takes over
        // after that.
        JsonFields trackFields(t, fields.Where() + ": tracks[" + std::to_string(i) + "]", error);
        std::string property;
        if (!trackFields.Only({"path", "property", "keys"}))
            return nullptr;
        if (const Json* path = trackFields.Find("path")) {
            if (!path->is_string()) {
                trackFields.Fail("\"path\" must be a child's name, got " + KindOf(*path));
                return nullptr;
            }
            track.path = path->get<std::string>();
        }
        JsonFields named(t, fields.Where() + ": track '" + Shortened(track.path) + "'", error);
        // An error may already stand from reading the text; the message below is for a text that
        // was read but names no property.
        if (!named.Text("property", property) || !ParseProperty(property, track.property)) {
            if (error.empty())
                named.Fail("\"property\" must be position, rotation, scale or active");
            return nullptr;
        }
        const std::size_t width = track.property == TrackProperty::Active ? 2 : 4;
        const Json* keys = named.List("keys");
        if (!keys)
            return nullptr;
        float last = 0.0f;
        for (const auto& key : *keys) {
            const bool numbers = key.is_array() && key.size() == width &&
                                 std::all_of(key.begin(), key.end(), [](const Json& n) {
                                     return n.is_number() && std::abs(n.get<double>()) <= double(FLT_MAX);
                                 });
            if (!numbers) {
                named.Fail(std::string("each key must be [time, ") + (width == 2 ? "0 or 1]" : "x, y, z]") +
                           " of numbers, got " + KindOf(key));
                return nullptr;
            }
            const float time = key[0].get<float>();
            if (time < 0.0f) {
                named.Fail("key times must be 0 or more, got " + KindOf(key));
                return nullptr;
            }
            // Equal times pass, since a jump needs them: 0, 1, 1, 2 is accepted, while 0, 2, 1
            // fails at its third key.
            if (time < last) {
                named.Fail("key times must not go back");
                return nullptr;
            }
            last = time;
            track.times.push_back(time);
            track.values.push_back(
                width == 2 ? Vector3{key[1].get<float>(), 0, 0}
                           : Vector3{key[1].get<float>(), key[2].get<float>(), key[3].get<float>()});
        }
        if (track.times.empty()) {
            named.Fail("has no keys");
            return nullptr;
        }
        // This has to follow the last key, because the rotations, arcs and held flag are derived
        // from the complete list.
        track.Prepare();
        clip->tracks.push_back(std::move(track));
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        const Json& e = (*events)[i];
        JsonFields event(e, fields.Where() + ": events[" + std::to_string(i) + "]", error);
        AnimationEvent made;
        if (!event.Only({"time", "operation"}) || !event.Find("time") || !event.Find("operation")) {
            if (error.empty())
                event.Fail("each event needs a \"time\" and an \"operation\", got " + KindOf(e));
            return nullptr;
        }
        if (!event.Number("time", made.time, 0.0f, FLT_MAX) || !event.Text("operation", made.operation))
            return nullptr;
        clip->events.push_back(std::move(made));
    }
    return clip;
}

} // namespace engine
