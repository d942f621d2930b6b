#include "engine/core/Quaternion.h"

#include "engine/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Quaternion AxisHalfAngle(Vector3 unitAxis, float halfRad) {
    const float s = std::sin(halfRad);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(halfRad)};
}

Quaternion Scaled(Quaternion q, float s) {
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(Quaternion a, Quaternion b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

float HalfRad(float deg) {
    return deg * Mathf::Deg2Rad * 0.5f;
}

float WrapDegrees(float deg) {
    return Mathf::Repeat(deg, 360.0f);
}

// Rotation whose columns are the unit axes x, y, z (an orthonormal, left-handed basis).
Quaternion FromBasis(Vector3 x, Vector3 y, Vector3 z) {
    const float trace = x.x + y.y + z.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
    } else if (x.x > y.y && x.x > z.z) {
        const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
        q = {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
    } else if (y.y > z.z) {
        const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
        q = {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
    } else {
        const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
        q = {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
    }
    return q.Normalized();
}

} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const Quaternion qx = AxisHalfAngle(Vector3::Right(), HalfRad(x));
    const Quaternion qy = AxisHalfAngle(Vector3::Up(), HalfRad(y));
    const Quaternion qz = AxisHalfAngle(Vector3::Forward(), HalfRad(z));
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    const Quaternion q = Normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz: row 1 is (cos x sin z, cos x cos z, -sin x).
    const float r10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    const float cosX = std::sqrt(r10 * r10 + r11 * r11);
    const float xRad = std::atan2(sinX, cosX);
    // In gimbal lock only y - z (or y + z) is defined; report it all as y.
    const float zRad = cosX > 1e-5f ? std::atan2(r10, r11) : 0.0f;
    // Take y from what remains once x and z are undone, so a poorly conditioned z near the
    // lock is absorbed by y instead of breaking the round trip.
    const Quaternion qy = q * Inverse(AxisHalfAngle(Vector3::Forward(), zRad * 0.5f)) *
                          Inverse(AxisHalfAngle(Vector3::Right(), xRad * 0.5f));
    const float yRad = 2.0f * std::atan2(qy.y, qy.w);
    return {WrapDegrees(xRad * Mathf::Rad2Deg), WrapDegrees(yRad * Mathf::Rad2Deg),
            WrapDegrees(zRad * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    if (n == Vector3::Zero())
        return Identity();
    return AxisHalfAngle(n, HalfRad(angleDeg));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero())
        return Identity();
    const Vector3 right = Vector3::Cross(up.Normalized(), f);
    if (right.SqrMagnitude() < 1e-10f)
        return FromToRotation(Vector3::Forward(), f);
    const Vector3 x = right.Normalized();
    return FromBasis(x, Vector3::Cross(f, x), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero())
        return Identity();
    // Worked in double: close to a half turn 1 + a . b keeps few float digits.
    const double fx = static_cast<double>(from.x), fy = static_cast<double>(from.y),
                 fz = static_cast<double>(from.z), tx = static_cast<double>(to.x),
                 ty = static_cast<double>(to.y), tz = static_cast<double>(to.z);
    const double fl = std::sqrt(fx * fx + fy * fy + fz * fz), tl = std::sqrt(tx * tx + ty * ty + tz * tz);
    const double ax = fx / fl, ay = fy / fl, az = fz / fl, bx = tx / tl, by = ty / tl, bz = tz / tl;
    const double w = 1.0 + ax * bx + ay * by + az * bz;
    if (w < 1e-12) {
        Vector3 axis = Vector3::ProjectOnPlane(Vector3::Up(), a);
        if (axis.SqrMagnitude() < 1e-6f)
            axis = Vector3::ProjectOnPlane(Vector3::Right(), a);
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (a x b, 1 + a . b) is the rotation by the angle between them, at twice the unit length.
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double n = std::sqrt(cx * cx + cy * cy + cz * cz + w * w);
    return {static_cast<float>(cx / n), static_cast<float>(cy / n), static_cast<float>(cz / n),
            static_cast<float>(w / n)};
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(Dot(*this, *this));
    if (m < Mathf::Epsilon)
        return Identity();
    return Scaled(*this, 1.0f / m);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 keeps small angles precise where acos of the dot would not.
    const Quaternion r = Inverse(a) * b;
    const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(s, std::fabs(r.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = Scaled(b, -1.0f);
        d = -d;
    }
    if (d > 0.9995f)
        return Sum(a, Scaled(Sum(b, Scaled(a, -1.0f)), t)).Normalized();
    const float theta = std::acos(std::min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Sum(Scaled(a, wa), Scaled(b, wb)).Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f)
        b = Scaled(b, -1.0f);
    return Sum(Scaled(a, 1.0f - t), Scaled(b, t)).Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDeg) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDeg)
        return to;
    return SlerpUnclamped(from, to, maxDeg / angle);
}

} // namespace engine
