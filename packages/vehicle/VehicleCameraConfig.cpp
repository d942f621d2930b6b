/*
 * Holds one vehicle's camera distances and copies them into chase cameras, either pulled by a
 * camera through ApplyTo or pushed to its followers by Apply.
 */
#include "packages/vehicle/VehicleCameraConfig.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/vehicle/ChaseCamera.h"

namespace vehicle {

void VehicleCameraConfig::Describe(engine::TypeBuilder<VehicleCameraConfig>& type) {
    type.Field("followDistance", &VehicleCameraConfig::followDistance)
        .Field("followHeight", &VehicleCameraConfig::followHeight)
        .Field("lookHeight", &VehicleCameraConfig::lookHeight)
        .Operation("Apply", &VehicleCameraConfig::Apply);
}

void VehicleCameraConfig::Apply() {
    for (ChaseCamera* camera : GetWorld().FindObjectsOfType<ChaseCamera>(true))
        if (camera->TargetVehicle() == &Owner())
            ApplyTo(*camera);
}

// The smoothing times stay the camera's own, and no snap is raised, so a following camera glides
// to the new distance.
void VehicleCameraConfig::ApplyTo(ChaseCamera& camera) const {
    camera.distance = followDistance;
    camera.height = followHeight;
    camera.lookHeight = lookHeight;
}

} // namespace vehicle
