/*
 * Builds the world that the mission tests share: a LevelStage plus the widgets, colliders and tow
 * rig the mission objects act on, with pointers to them kept as public fields for the tests to
 * read. The constructor makes the objects and stores a callback that wires them into the
 * LevelManager as the level is opened. A test adds its own objects, and AddTowing if it needs tow
 * jobs, between construction and Drive. After that it calls handlers by hand and steps the stage
 * so that per-frame work can run.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/level/LevelArchitecture.h"
#include "game/missions/TowController.h"
#include "game/missions/TowPoint.h"
#include "game/player/CombatCharacterController.h"
#include "packages/minimap/MinimapMarker.h"
#include "packages/vehicle/VehicleCameraConfig.h"
#include "tests/game/level/LevelStage.h"

#include <string>
#include <vector>

namespace missions_test {

using level_test::LevelStage;

// Plain substring search over the logged lines, so a test can pass just the telling part of a
// message. The const_cast is there to call Log() and nothing is written through it.
inline bool LogHas(const engine::World& world, const std::string& text) {
    for (const auto& line : const_cast<engine::World&>(world).Log().Lines())
        if (line.text.find(text) != std::string::npos)
            return true;
    return false;
}

// A gameplay stage for the mission objects: level 1 of `objective` objectives, the player's
// forms with colliders (the robot with its controller and carried-person children 0..3), the
// driver's transform, tow, stop and help widgets, and the robot's controls. Trigger and
// collision reports are delivered by calling the handlers, as the physics would.
class MissionStage {
public:
    // `objective` is the number a test later reads back as driver.Objectives: MissionStage s(3)
    // starts the level at 3.
    explicit MissionStage(int objective = 1)
        : stage(std::vector<level_test::LevelSpec>{level_test::LevelSpec{.objective = objective}}) {
        engine::World& w = stage.world;
        transformButton = &w.CreateObject("TransformButton");
        transformButton->AddComponent<engine::Button>();
        // Starts disabled, so a test that finds it enabled knows a tow point turned it on to call
        // for the truck.
        transformButton->AddComponent<engine::Animator>().SetEnabled(false);
        parkingImage = &Hidden("ParkingImage");
        // The ring is a child of the parking image and active itself, so showing or hiding the
        // image is enough to show or hide both.
        ring = &w.CreateObject("Ring", parkingImage).AddComponent<engine::Image>();
        towButton = &Hidden("TowButton");
        towStopBtn = &Hidden("TowStopBtn");
        helpImage = &Hidden("HelpImage");
        tpsSet = &Hidden("TpsSet");

        body = &stage.vehicle->AddComponent<engine::Rigidbody>();
        cameraConfig = &stage.vehicle->AddComponent<vehicle::VehicleCameraConfig>();
        truckCollider = &stage.vehicle->AddComponent<engine::BoxCollider>();
        robotCollider = &stage.robot->AddComponent<engine::CapsuleCollider>();
        stage.robot->AddComponent<CombatCharacterController>();
        stage.robot->AddComponent<engine::Animator>();
        // Creation order gives the child index, and the tasks find a carried person by index (0 or
        // 3). A child added to the robot ahead of these would shift them and carried[i] would no
        // longer be child i.
        for (int i = 0; i < 5; ++i)
            carried.push_back(&Hidden("Robot child " + std::to_string(i), stage.robot));

        root = stage.levelObjects[0].root;
        arch = root->GetComponent<LevelArchitecture>();
        // The fields are read when the callback runs, not here, which is how a towAnimation set
        // later by AddTowing still reaches the LevelManager. It captures `this`, so the stage must
        // stay at its address until the level is open.
        stage.beforeOpen = [this](LevelManager& d) {
            d.TransformButton = transformButton;
            d.ParkingImage = parkingImage;
            d.TowButton = towButton;
            d.TowStopBtn = towStopBtn;
            d.HelpImage = helpImage;
            d.TpsSet = tpsSet;
            d.TowAnimation = towAnimation;
            d.cutScenesObj = {stage.controls};
        };
    }

    // The hook animation with three hanging cars on the truck's model, and `jobs` tow jobs:
    // pick-up k (only the first shown) with its drop-off (hidden), TowPos and car.
    void AddTowing(int jobs, std::vector<int> carNumbers = {1, 2, 3}) {
        // Call this once, before Drive: the job, point and car lists are appended to, while
        // DummyCars is filled from the first three entries.
        engine::World& w = stage.world;
        towAnimation = &Hidden("TowAnimation");
        towAnimation->AddComponent<engine::Animator>();
        crane = &towAnimation->AddComponent<TowController>();
        // Sits under the hook animation, so it is seen just while that is active; the real model
        // is hidden for the same time.
        dummyTruck = &w.CreateObject("DummyTruck", towAnimation);
        truckModel = &w.CreateObject("TruckModel", stage.vehicle);
        craneOriginal = &w.CreateObject("CraneOriginal", truckModel);
        craneTowed = &Hidden("CraneTowed", truckModel);
        for (int i = 1; i <= 3; ++i)
            dummyCars.push_back(&Hidden("DummyCar" + std::to_string(i), truckModel));
        crane->DummyCars = {dummyCars[0], dummyCars[1], dummyCars[2]};
        crane->DummyTruck = dummyTruck;
        crane->OriginalTruck = truckModel;
        crane->CraneOriginal = craneOriginal;
        crane->CraneTowed = craneTowed;
        for (int k = 0; k < jobs; ++k) {
            const std::string n = std::to_string(k + 1);
            // The drop-off is made first because the pick-up needs its address for
            // DestinationPoint. It stays hidden until parking at the pick-up shows it.
            engine::GameObject& drop = Hidden("DropOff " + n, root);
            drop.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
            drop.AddComponent<TowPoint>().isDestination = true;
            drop.AddComponent<minimap::MinimapMarker>();
            engine::GameObject& pick = w.CreateObject("PickPoint " + n, root);
            pick.SetActive(k == 0);
            pick.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
            auto& point = pick.AddComponent<TowPoint>();
            pick.AddComponent<minimap::MinimapMarker>();
            // The pad has to come before the arrow: parking hides the point's child 0 and,
            // separately, its Arrow, and the tests check the two as different objects.
            w.CreateObject("Pad " + n, &pick);
            point.Arrow = &w.CreateObject("Arrow " + n, &pick);
            point.DestinationPoint = &drop;
            engine::GameObject& towPos = w.CreateObject("TowPos " + n, root);
            // One spot per job, 80 units apart along z: 30, 110, 190 for k = 0, 1, 2.
            towPos.GetTransform().SetPosition({5.0f, 0.5f, 30.0f + 80.0f * static_cast<float>(k)});
            engine::GameObject& car = w.CreateObject("Car " + n, root);
            picks.push_back(&point);
            drops.push_back(drop.GetComponent<TowPoint>());
            PickPointData job;
            job.PickPoint = &pick;
            job.TowPos = &towPos;
            job.TowCar = &car;
            // Numbers go in unchecked, so the refusal tests can pass 0 or 4. Jobs beyond the end
            // of the list get car 1: three jobs with {2} become 2, 1, 1.
            job.CarNo = k < static_cast<int>(carNumbers.size()) ? carNumbers[static_cast<std::size_t>(k)] : 1;
            arch->pickpoint.push_back(job);
        }
    }

    LevelManager& Drive() { return stage.Drive(1); }

    // The truck parks at pick-up k, is hooked (the animation's call stands in for its event)
    // and stopped, and then delivers at drop-off k.
    void TowAndDeliver(int k) {
        // Needs an opened level, and jobs taken in order from 0, since each delivery but the last
        // moves arch->Current on by one. Calling CarParked directly skips the time the ring takes
        // to fill.
        const auto index = static_cast<std::size_t>(k);
        picks[index]->CarParked();
        stage.driver->Tow();
        stage.Step();
        crane->EnableStopButton();
        stage.driver->TowStop();
        stage.Step();
        drops[index]->CarParked();
        stage.Step();
    }

    // Holds the world in which the objects below live; the pointers are borrowed and must not be
    // deleted.
    LevelStage stage;
    engine::GameObject* transformButton = nullptr;
    engine::GameObject* parkingImage = nullptr;
    engine::Image* ring = nullptr;
    engine::GameObject* towButton = nullptr;
    engine::GameObject* towStopBtn = nullptr;
    engine::GameObject* helpImage = nullptr;
    engine::GameObject* tpsSet = nullptr;
    engine::Rigidbody* body = nullptr;
    vehicle::VehicleCameraConfig* cameraConfig = nullptr;
    engine::BoxCollider* truckCollider = nullptr;
    engine::CapsuleCollider* robotCollider = nullptr;
    std::vector<engine::GameObject*> carried; // the robot's children 0..4
    engine::GameObject* root = nullptr;
    LevelArchitecture* arch = nullptr;

    // Null or empty until AddTowing has run.
    engine::GameObject* towAnimation = nullptr;
    TowController* crane = nullptr;
    engine::GameObject* dummyTruck = nullptr;
    engine::GameObject* truckModel = nullptr;
    engine::GameObject* craneOriginal = nullptr;
    engine::GameObject* craneTowed = nullptr;
    std::vector<engine::GameObject*> dummyCars;
    std::vector<TowPoint*> picks;
    std::vector<TowPoint*> drops;

    // The object is deactivated before it is returned, so components a caller adds afterwards join
    // an inactive object.
    engine::GameObject& Hidden(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = stage.world.CreateObject(name, parent);
        object.SetActive(false);
        return object;
    }
};

} // namespace missions_test
