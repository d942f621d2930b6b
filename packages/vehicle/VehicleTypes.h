#pragma once

namespace engine {
class World;
}

namespace vehicle {

// Makes the vehicle components known to scene files and scripts: the engine's RaycastVehicle
// with its wheels, the driver's controls, the chase camera and its per-vehicle settings.
void RegisterVehicleTypes(engine::World& world);

} // namespace vehicle
