#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Quaternion.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What a track of a clip animates on its object.
enum class TrackProperty { Position, Rotation, Scale, Active };

// One animated value of one object: key times in seconds, values as Euler degrees for
// rotations, 0/1 for activity (stepped, not blended).
struct AnimationTrack {
    std::string path; // child name below the animated object ("" for the object itself)
    TrackProperty property = TrackProperty::Position;
    std::vector<float> times;
    std::vector<Vector3> values;
    // A rotation track's values as unit rotations, made once by Prepare so that sampling
    // never goes through Euler angles; empty until then (sampling converts on the way).
    std::vector<Quaternion> rotations;
    // Per stretch between keys i and i + 1 of a prepared rotation track: the angle between
    // them and its sine's inverse (0 and 0 where they are close enough to interpolate
    // linearly), so sampling needs no arc cosine. The keys are kept on one side of each other.
    struct Arc {
        float angle = 0.0f; // radians
        float inverseSine = 0.0f;
        float cotangent = 0.0f;
    };
    std::vector<Arc> arcs;
    // Every key holds the same value, so every sample is that value: an animator need not
    // write it again while the part still holds it. Set by Prepare.
    bool held = false;

    // Fills `rotations`, `arcs` and `held` from `values`; call again after changing the values.
    void Prepare();
    // The key whose value the track shows at `t` unchanged (the first before the first key,
    // the last after the last, the first of a held track), or -1 between two keys that differ.
    int HeldKey(float t) const {
        if (times.empty())
            return -1;
        if (held || t <= times.front())
            return 0;
        return t >= times.back() ? static_cast<int>(times.size()) - 1 : -1;
    }
    // The value at `t` seconds: Euler degrees for rotations (see SampleRotation).
    Vector3 Sample(float t) const;
    // A rotation track's value at `t` seconds, slerped between its keys.
    Quaternion SampleRotation(float t) const { return Rotation(t, true); }
    // The same within a few float steps of unit length, for callers that normalise it anyway.
    Quaternion SampleRotationNearUnit(float t) const { return Rotation(t, false); }

private:
    Quaternion Rotation(float t, bool normalised) const;
};

// A call a clip makes at a moment of its time: a public operation, by name, of the
// components on the animated object.
struct AnimationEvent {
    float time = 0.0f; // seconds into the clip
    std::string operation;
};

// Key-framed transforms, written in JSON (the game ships no animation files from elsewhere):
//   {"name": "Open", "length": 2, "loop": false,
//    "tracks": [{"path": "Arm", "property": "rotation", "keys": [[0, 0,0,0], [2, 90,0,0]]}],
//    "events": [{"time": 1.0, "operation": "PowerEffect"}]}
class AnimationClip : public Asset {
public:
    static constexpr const char* AssetKind = "animationclip";

    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Parses a clip; null with `error` naming the entry and the field.
    static std::unique_ptr<AnimationClip> FromJson(const Json& json, std::string& error);
};

} // namespace engine
