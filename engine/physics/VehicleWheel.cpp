/*
 * Registers a wheel's tuning values for reflection and checks them on request. The fields are
 * bound directly, with no setters, so a bad value can sit in a wheel until Problem is called.
 * Problem stops at the first bad value and returns one message, built by Refusal for the single
 * numbers; steered, powered and visual are not checked.
 */
#include "engine/physics/VehicleWheel.h"

#include "engine/core/Reflection.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

std::string Refusal(const char* field, float value, const char* wanted) {
    std::ostringstream text;
    text << field << " is " << value << ", not " << wanted;
    return text.str();
}

} // namespace

void VehicleWheel::Describe(TypeBuilder<VehicleWheel>& type) {
    type.Field("connection", &VehicleWheel::connection)
        .Field("radius", &VehicleWheel::radius)
        .Field("suspensionRestLength", &VehicleWheel::suspensionRestLength)
        .Field("maxSuspensionTravel", &VehicleWheel::maxSuspensionTravel)
        .Field("suspensionStiffness", &VehicleWheel::suspensionStiffness)
        .Field("dampingCompression", &VehicleWheel::dampingCompression)
        .Field("dampingRelaxation", &VehicleWheel::dampingRelaxation)
        .Field("frictionSlip", &VehicleWheel::frictionSlip)
        .Field("rollInfluence", &VehicleWheel::rollInfluence)
        .Field("maxSuspensionForce", &VehicleWheel::maxSuspensionForce)
        .Field("steered", &VehicleWheel::steered)
        .Field("powered", &VehicleWheel::powered)
        .Field("visual", &VehicleWheel::visual);
}

std::string VehicleWheel::Problem() const {
    if (!std::isfinite(connection.x) || !std::isfinite(connection.y) || !std::isfinite(connection.z))
        return "connection is not finite";
    struct Check {
        const char* field;
        float value;
        bool zeroAllowed;
    };
    // The table's order decides which field is named when several are bad. Radius, stiffness and
    // maximum force must be above 0; the others may be 0.
    const Check checks[] = {
        {"radius", radius, false},
        {"suspensionRestLength", suspensionRestLength, true},
        {"maxSuspensionTravel", maxSuspensionTravel, true},
        {"suspensionStiffness", suspensionStiffness, false},
        {"dampingCompression", dampingCompression, true},
        {"dampingRelaxation", dampingRelaxation, true},
        {"frictionSlip", frictionSlip, true},
        {"maxSuspensionForce", maxSuspensionForce, false},
    };
    for (const Check& c : checks) {
        // A radius of 0 gives "radius is 0, not a finite number above 0", while a frictionSlip of
        // 0 passes.
        const bool ok = std::isfinite(c.value) && (c.zeroAllowed ? c.value >= 0.0f : c.value > 0.0f);
        if (!ok)
            return Refusal(c.field, c.value,
                           c.zeroAllowed ? "a finite number >= 0" : "a finite number above 0");
    }
    // The range is tested in negated form because NaN fails both comparisons and so is refused
    // without a separate isfinite; infinity fails the upper bound.
    if (!(rollInfluence >= 0.0f && rollInfluence <= 1.0f))
        return Refusal("rollInfluence", rollInfluence, "between 0 and 1");
    return {};
}

} // namespace engine
