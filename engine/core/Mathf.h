#pragma once

#include "engine/core/Vector3.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace engine::Mathf {

inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;
// Lengths and differences at or below this count as zero (same threshold as Normalized).
inline constexpr float Epsilon = 1e-5f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// a + (b - a) * t with t clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// 1 for f >= 0 (zero included), else -1.
constexpr float Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

// Moves at most maxDelta towards target without passing it.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

// t wrapped into [0, length); length must be > 0 (returns 0 otherwise).
inline float Repeat(float t, float length) {
    if (!(length > 0.0f))
        return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land a tiny negative t exactly on length.
    return r >= length || r < 0.0f ? 0.0f : r;
}

// Shortest signed difference target - current in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    const float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// Lerp in degrees along the shortest way round; t clamped. The result is not wrapped.
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// MoveTowards in degrees along the shortest way round; lands on target exactly when in reach.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta)
        return target;
    return MoveTowards(current, current + d, maxDelta);
}

// Equal within a relative 1e-6, or within Epsilon near zero.
inline bool Approximately(float a, float b) {
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) <= std::fmax(1e-6f * scale, Epsilon);
}

// Critically damped spring towards target over about smoothTime seconds (clamped to >= 0.0001),
// moving at most maxSpeed units/s; carries its rate in currentVelocity (units/s) between calls.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// SmoothDamp without a speed limit.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

// SmoothDamp in degrees along the shortest way round; the result is not wrapped.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);
inline float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float deltaTime) {
    return SmoothDampAngle(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

// Vector spring, not componentwise: maxSpeed caps the length, overshoot is judged along current -> target.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
inline Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                          float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, deltaTime);
}

} // namespace engine::Mathf
