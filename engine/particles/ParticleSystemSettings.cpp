// The scene fields of ParticleSystem and the check of their values.
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <sstream>

namespace engine {

// Ties scene names to members. "enabled" goes through a getter and a setter, so a write runs
// SetEnabled, while the Field entries name a data member and carry no range here. The ranges live
// in Problems(), so a new field with limits needs a line in both.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Property("enabled", &Component::Enabled, &Component::SetEnabled);
    type.Field({"duration"}, &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field({"startLifetime"}, &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field({"startSize"}, &ParticleSystem::startSize);
    type.Field("startRotation", &ParticleSystem::startRotation);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field({"gravityModifier"}, &ParticleSystem::gravityModifier);
    type.Field({"drag"}, &ParticleSystem::drag);
    type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    type.Field("simulationSpace", &ParticleSystem::simulationSpace);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field({"rateOverTime"}, &ParticleSystem::rateOverTime);
    type.Field("bursts", &ParticleSystem::bursts);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("collision", &ParticleSystem::collision);
    type.Field("renderMode", &ParticleSystem::renderMode);
    type.Field("blend", &ParticleSystem::blend);
    type.Field({"lengthScale"}, &ParticleSystem::lengthScale);
    type.Field({"speedScale"}, &ParticleSystem::speedScale);
    type.Field("randomSeed", &ParticleSystem::randomSeed);
    type.ReadOnly("isPlaying", &ParticleSystem::IsPlaying);
    type.ReadOnly("isEmitting", &ParticleSystem::IsEmitting);
    type.ReadOnly("particleCount", &ParticleSystem::ParticleCount);
    type.ReadOnly("plays", &ParticleSystem::Plays);
    type.Operation("Play", &ParticleSystem::Play);
    type.Operation("Stop", &ParticleSystem::Stop);
    type.Operation("Clear", &ParticleSystem::Clear);
    type.Operation("Emit", &ParticleSystem::Emit);
}

namespace {

// A stream prints up to six significant digits and drops trailing zeros: 0.25 gives "0.25" and
// 1e-9 gives "1e-09", where std::to_string would give "0.250000" and "0.000000".
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Equal ends read as one number: 2 and 2 give "2", 1 and 3 give "[1, 3]". NaN never equals itself,
// so a NaN pair prints both ends.
std::string Range(const ParticleRange& r) {
    return r.min == r.max ? Number(r.min) : "[" + Number(r.min) + ", " + Number(r.max) + "]";
}

// Only NaN and infinity fail; channels below 0 or above 1 pass.
bool Finite(const Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// A field's name, put together only when a problem is found, so a sound system's check
// allocates nothing.
struct FieldName {
    const char* base;
    int index = -1;               // element of a list field
    const char* member = nullptr; // field of a record

    std::string Text() const {
        std::string out = base;
        // -1 marks a field that is no list, while 0 is a real element. {"bursts", 2, "time"} gives
        // "bursts[2].time" and {"shape", -1, "angle"} gives "shape.angle".
        if (index >= 0)
            out += "[" + std::to_string(index) + "]";
        if (member)
            out += std::string(".") + member;
        return out;
    }
};

// Collects "field: reason" lines.
struct ProblemList {
    std::vector<std::string> lines;

    void Add(const FieldName& field, const std::string& reason) {
        lines.push_back(field.Text() + ": " + reason);
    }
    // A number that must be finite and lie in [lo, hi].
    void Within(const FieldName& field, float v, float lo, float hi, const char* rule) {
        // NaN compares false with both limits, so it needs the isfinite test. The limits
        // themselves pass.
        if (!std::isfinite(v) || v < lo || v > hi)
            Add(field, std::string("must be ") + rule + ", got " + Number(v));
    }
    void Finite(const FieldName& field, float v) {
        if (!std::isfinite(v))
            Add(field, "must be a finite number, got " + Number(v));
    }
    void NotNegative(const FieldName& field, const ParticleRange& r) {
        // The finite test covers what the comparison can't: a NaN min is not below 0.
        if (!r.IsFinite() || r.min < 0.0f)
            Add(field, "must be 0 or more, got " + Range(r));
    }
};

// Serves as "no upper limit" in Within; it lies just under the largest float, about 3.4e38.
constexpr float Huge = 3.0e38f;

} // namespace

// Goes on after a problem instead of stopping at the first, so one call reports them all, in the
// order of the checks. It changes no field; an empty result means that every check passed.
std::vector<std::string> ParticleSystem::Problems() const {
    ProblemList p;
    if (shape.type == ParticleShapeType::None)
        p.Add({"shape"},
              "the system has no shape; give \"shape\": {\"type\": \"Cone\", \"Sphere\" or \"Point\"}");
    // The rule text is written by hand: change it together with ShortestDuration.
    p.Within({"duration"}, duration, ShortestDuration, Huge, "at least 0.01 seconds");
    p.NotNegative({"startLifetime"}, startLifetime);
    if (!startSpeed.IsFinite())
        p.Add({"startSpeed"}, "must be finite, got " + Range(startSpeed));
    p.NotNegative({"startSize"}, startSize);
    if (!startRotation.IsFinite())
        p.Add({"startRotation"}, "must be finite, got " + Range(startRotation));
    if (!engine::Finite(startColor))
        p.Add({"startColor"}, "must be finite");
    p.Finite({"gravityModifier"}, gravityModifier);
    p.Within({"drag"}, drag, 0.0f, Huge, "0 or more");
    // The two parts are reported as list elements, x as "sizeOverLifetime[0]" and y as
    // "sizeOverLifetime[1]".
    p.Within({"sizeOverLifetime", 0}, sizeOverLifetime.x, 0.0f, Huge, "0 or more");
    p.Within({"sizeOverLifetime", 1}, sizeOverLifetime.y, 0.0f, Huge, "0 or more");
    // Starting at 0 makes this the lower bound of the first key as well.
    float previous = 0.0f;
    for (std::size_t i = 0; i < colorOverLifetime.size(); ++i) {
        const auto& key = colorOverLifetime[i];
        const int n = static_cast<int>(i);
        // Equal times pass. A refused key leaves `previous` alone, so it can't spoil its
        // followers: with 0.2, 1.5, 0.6 only 1.5 is reported, since 0.6 is still compared with
        // 0.2.
        if (!std::isfinite(key.time) || key.time < previous || key.time > 1.0f)
            p.Add({"colorOverLifetime", n, "time"},
                  "must lie in 0..1, in rising order, got " + Number(key.time));
        else
            previous = key.time;
        if (!engine::Finite(key.color))
            p.Add({"colorOverLifetime", n, "color"}, "must be finite");
    }
    if (maxParticles < 0 || maxParticles > MaxParticlesLimit)
        p.Add({"maxParticles"},
              "must be 0 to " + std::to_string(MaxParticlesLimit) + ", got " + std::to_string(maxParticles));
    p.Within({"rateOverTime"}, rateOverTime, 0.0f, Huge, "0 or more");
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const auto& b = bursts[i];
        const int n = static_cast<int>(i);
        p.Within({"bursts", n, "time"}, b.time, 0.0f, Huge, "0 or more");
        if (b.count < 0)
            p.Add({"bursts", n, "count"}, "must be 0 or more, got " + std::to_string(b.count));
        if (b.cycles < 0)
            p.Add({"bursts", n, "cycles"},
                  "must be 0 (to the end of the cycle) or more, got " + std::to_string(b.cycles));
        // A single burst has no gap to check, so cycles 1 with interval 0 passes. With cycles 0
        // the burst repeats and the same interval is reported.
        if (b.cycles != 1)
            p.Within({"bursts", n, "interval"}, b.interval, 0.001f, Huge,
                     "at least 0.001 seconds when it repeats");
    }
    // Checked whatever shape.type is: a system with no shape and an angle of 120 gets two lines.
    p.Within({"shape", -1, "angle"}, shape.angle, 0.0f, 90.0f, "0 to 90 degrees");
    p.Within({"shape", -1, "radius"}, shape.radius, 0.0f, Huge, "0 or more");
    p.Within({"shape", -1, "radiusThickness"}, shape.radiusThickness, 0.0f, 1.0f, "0 to 1");
    p.Within({"collision", -1, "radius"}, collision.radius, 0.0f, Huge, "0 or more");
    p.Within({"collision", -1, "bounce"}, collision.bounce, 0.0f, 1.0f, "0 to 1");
    p.Within({"collision", -1, "dampen"}, collision.dampen, 0.0f, 1.0f, "0 to 1");
    p.Within({"collision", -1, "lifetimeLoss"}, collision.lifetimeLoss, 0.0f, 1.0f, "0 to 1");
    p.Finite({"lengthScale"}, lengthScale);
    p.Finite({"speedScale"}, speedScale);
    return p.lines;
}

} // namespace engine
