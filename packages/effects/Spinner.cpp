/*
 * Turns an object by composing a small rotation onto its current one each frame. Awake first
 * replaces an axis that has no usable direction, because Update normalizes it.
 */
#include "packages/effects/Spinner.h"

#include "engine/core/Logger.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <cmath>

namespace effects {

void Spinner::Describe(engine::TypeBuilder<Spinner>& type) {
    type.Field("axis", &Spinner::axis).Field("speed", &Spinner::speed);
}

void Spinner::Awake() {
    if (axis.SqrMagnitude() == 0.0f || !std::isfinite(axis.SqrMagnitude())) {
        GetWorld().Log().Error("Spinner on '" + Owner().Name() +
                               "': axis must be a non-zero vector; it turns about up instead");
        axis = engine::Vector3::Up();
    }
}

void Spinner::Update() {
    const float angle = speed * Time().deltaTime;
    if (angle == 0.0f)
        return;
    engine::Transform& t = GetTransform();
    // Multiplying on the right turns about the object's own axis, and renormalizing keeps rounding
    // error from building up. At speed 90 a 0.02 s frame turns it 1.8 degrees.
    t.SetLocalRotation(
        (t.LocalRotation() * engine::Quaternion::AngleAxis(angle, axis.Normalized())).Normalized());
}

} // namespace effects
