/*
 * Moves a value towards a target like a critically damped spring, one closed-form step per call.
 * The caller keeps the velocity between calls and passes it back in; nothing is stored here. The
 * angle form unrolls the target and reuses the scalar step, while the vector form repeats the same
 * steps on whole vectors.
 */
#include "engine/core/Mathf.h"

#include <algorithm>

namespace engine::Mathf {

namespace {

// Padé-style approximation of exp(-x) used by the spring step.
float SpringDecay(float x) {
    // At x = 1 this gives about 0.3683, against 0.3679 for exp(-1).
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

} // namespace

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    const float st = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / st;
    const float e = SpringDecay(omega * deltaTime);
    const float originalTarget = target;
    const float maxChange = maxSpeed * st;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // With a speed limit the spring chases a nearer point: from 0 to 100 with smoothTime 0.5 and
    // maxSpeed 10, change is -5 and target becomes 5.
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Passing the real target snaps onto it and drops the velocity, so the spring does not swing
    // back.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        currentVelocity = 0.0f;
    }
    return out;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
    // 350 to 10 becomes 350 to 370, so the step goes 20 degrees forward.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    const float st = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / st;
    const float e = SpringDecay(omega * deltaTime);
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * st;
    Vector3 change = current - target;
    const float sq = change.SqrMagnitude();
    if (sq > maxChange * maxChange)
        change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 out = target + (change + temp) * e;
    if (Vector3::Dot(originalTarget - current, out - originalTarget) > 0.0f) {
        out = originalTarget;
        velocity = Vector3::Zero();
    }
    return out;
}

} // namespace engine::Mathf
