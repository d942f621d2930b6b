/*
 * Registers the vehicle component types with the given world; a new component class in this
 * package needs its own Add line here as well as a Describe function listing its members.
 */
#include "packages/vehicle/VehicleTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/RaycastVehicle.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/EngineSound.h"
#include "packages/vehicle/VehicleCameraConfig.h"
#include "packages/vehicle/VehicleController.h"

namespace vehicle {

void RegisterVehicleTypes(engine::World& world) {
    world.Types().Add<engine::RaycastVehicle>();
    world.Types().Add<VehicleController>();
    world.Types().Add<ChaseCamera>();
    world.Types().Add<VehicleCameraConfig>();
    world.Types().Add<EngineSound>();
}

} // namespace vehicle
