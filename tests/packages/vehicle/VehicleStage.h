/*
 * Sets up a small driving scene that tests can script and step by hand. Constructing the stage
 * lays the floor; a test then adds a truck and, if wanted, a camera aimed at it, sets axes or
 * buttons, and calls Frames to let time pass. The free functions at the end take a truck object
 * and reach its components or measure its direction.
 */
#pragma once

#include "engine/core/GameTime.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "packages/touchinput/VirtualInput.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleCameraConfig.h"
#include "packages/vehicle/VehicleController.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vehicle_test {

using engine::GameObject;
using engine::Vector3;

constexpr int kSecond = 50; // frames of one physics step each

// A world with physics and virtual input on a wide floor whose top is y = 0, run one physics
// step per frame.
struct VehicleStage {
    // Declared first because members initialise in declaration order and both references below are
    // built from this world.
    engine::World world;
    engine::PhysicsSystem& physics = world.AddSystem(std::make_unique<engine::PhysicsSystem>(world));
    touchinput::VirtualInput& input = world.AddSystem(std::make_unique<touchinput::VirtualInput>());

    VehicleStage() {
        GameObject& floor = world.CreateObject("floor");
        // The box is 1 high and centred at -0.5, so it spans y = -1 to 0; it reaches 300 from the
        // origin along x and z.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>().SetSize({600, 1, 600});
    }

    // A count of zero or less runs no frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.Frame(engine::GameTime::FixedDeltaTime);
    }
    void Hold(const std::string& axis, float value) { input.SetAxis("script", axis, value); }
    void HoldButton(const std::string& button, bool held) { input.SetButton("script", button, held); }

    // The player's truck: 4 t, a box body above axle-high origin, steered front wheels and
    // driven rear wheels, a driver and its camera settings.
    GameObject& Truck(const std::string& name, Vector3 position, float yaw = 0.0f) {
        GameObject& truck = world.CreateObject(name);
        truck.GetTransform().SetPosition(position);
        truck.GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto& box = truck.AddComponent<engine::BoxCollider>();
        // Relative to the truck's origin the box spans y = -0.1 to 1.5, since 0.7 is the centre
        // and 0.8 half the height.
        box.SetCenter({0, 0.7f, 0});
        box.SetSize({2.2f, 1.6f, 5.5f});
        truck.AddComponent<engine::Rigidbody>().SetMass(4000.0f);
        std::vector<engine::VehicleWheel> wheels;
        // Wheel order is fixed by these loops: indices 0 and 1 are the front pair at z = 1.8, 2
        // and 3 the rear pair, with x = -1 first in each.
        for (float z : {1.8f, -1.8f}) {
            for (float x : {-1.0f, 1.0f}) {
                engine::VehicleWheel wheel;
                wheel.connection = {x, 0.0f, z};
                wheel.steered = z > 0;
                wheel.powered = z < 0;
                wheels.push_back(wheel);
            }
        }
        truck.AddComponent<engine::RaycastVehicle>().SetWheels(wheels);
        truck.AddComponent<vehicle::VehicleController>();
        truck.AddComponent<vehicle::VehicleCameraConfig>();
        return truck;
    }

    vehicle::ChaseCamera& Camera(GameObject* target) {
        GameObject& camera = world.CreateObject("CarCamera");
        auto& chase = camera.AddComponent<vehicle::ChaseCamera>();
        chase.SetTargetVehicle(target);
        return chase;
    }
};

// The object must carry the component, as one built by Truck does, because the pointer is
// dereferenced unchecked.
inline vehicle::VehicleController& Driver(GameObject& truck) {
    return *truck.GetComponent<vehicle::VehicleController>();
}
inline engine::RaycastVehicle& Wheels(GameObject& truck) {
    return *truck.GetComponent<engine::RaycastVehicle>();
}
// Degrees from +z towards +x, ignoring pitch's sign: forward (1, 0, 0) gives 90. The result wraps
// at 180, so differences between headings need care there.
inline float Heading(const GameObject& object) {
    const Vector3 f = object.GetTransform().Forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

} // namespace vehicle_test
