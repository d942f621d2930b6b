#pragma once

#include "engine/core/Vector3.h"

#include <ostream>

namespace engine {

// Rotation as a unit quaternion (x, y, z vector part, w scalar part) in our left-handed frame:
// +Y up, +Z forward, a positive angle about +Y turns +Z towards +X. All angles are in degrees.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    // Exact componentwise comparison (q and -q are the same rotation but compare unequal).
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Rotation about Z by z, then X by x, then Y by y (q = qY * qX * qZ).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
    // Angles (x, y, z) with Euler(EulerAngles()) the same rotation; each in [0, 360). With x at
    // 90 or 270 (gimbal lock) z is reported as 0 and y carries the whole turn.
    Vector3 EulerAngles() const;

    // Rotation by angleDeg about axis (need not be unit); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);
    // Rotation whose +Z points along forward and whose +Y lies as close to up as it can.
    // Identity for a zero forward; when forward is parallel to up, the shortest turn of +Z onto it.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation turning the direction from onto the direction to; identity for a zero input.
    // Opposite directions turn half way round an axis as close to +Y as possible.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Inverse of a unit rotation (the conjugate).
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    // Unit length copy; identity when the length is (near) zero.
    Quaternion Normalized() const;

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b);

    // Spherical interpolation along the short arc; t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the short arc; t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDeg degrees without passing it (a negative maxDeg turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDeg);
};

// Applies b first, then a.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit rotation q.
constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

} // namespace engine
