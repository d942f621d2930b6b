/*
 * Runs the hooking stage of a tow job, between TowPoint's pick-up and its delivery. Enabling the
 * object sets the scene and restarts the animation; TowStop then swaps the models, puts the
 * player's truck at TowPos and releases it. The job comes from LevelArchitecture::Current, which
 * this code reads but does not advance.
 */
#include "game/missions/TowController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelArchitecture.h"
#include "game/level/LevelManager.h"
#include "packages/vehicle/VehicleCameraConfig.h"

namespace {

// The level in play's current tow job; none stops the caller like a missing reference.
PickPointData& CurrentJob() {
    const Level_Data* level = LevelManager::Instance()->CurrentLevelData();
    // No current level and a level object without the component both give a null Ref, which
    // Required() turns into the missing-reference stop.
    engine::Ref<LevelArchitecture> jobs(level ? level->LevelObject->GetComponent<LevelArchitecture>()
                                              : nullptr);
    LevelArchitecture& arch = jobs.Required();
    if (arch.Current < 0 || arch.Current >= static_cast<int>(arch.pickpoint.size()))
        engine::ThrowMissingReference("PickPointData");
    return arch.pickpoint[static_cast<std::size_t>(arch.Current)];
}

void PlaceAt(engine::GameObject& object, const engine::GameObject& spot) {
    const engine::Transform& at = spot.GetTransform();
    object.GetTransform().SetPosition(at.Position());
    object.GetTransform().SetRotation(at.Rotation());
}

} // namespace

void TowController::Describe(engine::TypeBuilder<TowController>& type) {
    type.Field("DummyCars", &TowController::DummyCars)
        .Field("DummyTruck", &TowController::DummyTruck)
        .Field("OriginalTruck", &TowController::OriginalTruck)
        .Field("CraneOriginal", &TowController::CraneOriginal)
        .Field("CraneTowed", &TowController::CraneTowed)
        .Operation("EnableStopButton", &TowController::EnableStopButton)
        .Operation("StopAnimation", &TowController::StopAnimation)
        .Operation("TowStop", &TowController::TowStop);
}

std::vector<std::string> TowController::MissingReferences() const {
    std::vector<std::string> missing;
    if (DummyCars.empty())
        missing.emplace_back("DummyCars");
    // Reported indexes count from 0, car numbers from 1: a gap at "DummyCars[1]" is the model for
    // car number 2.
    for (std::size_t i = 0; i < DummyCars.size(); ++i)
        if (!DummyCars[i])
            missing.push_back("DummyCars[" + std::to_string(i) + "]");
    if (!DummyTruck)
        missing.emplace_back("DummyTruck");
    if (!OriginalTruck)
        missing.emplace_back("OriginalTruck");
    if (!CraneOriginal)
        missing.emplace_back("CraneOriginal");
    if (!CraneTowed)
        missing.emplace_back("CraneTowed");
    if (!Owner().GetComponent<engine::Animator>())
        missing.emplace_back("Animator");
    return missing;
}

engine::GameObject& TowController::DummyCar(int carNo) const {
    // Compared as int, so a negative number is caught before the cast to size_t. With three
    // models, 1 gives index 0 and 3 gives index 2, while 0 and 4 are refused.
    if (carNo < 1 || carNo > static_cast<int>(DummyCars.size()))
        engine::ThrowMissingReference("DummyCars element");
    return DummyCars[static_cast<std::size_t>(carNo - 1)].Required();
}

void TowController::OnEnable() {
    PlaceAt(*DummyTruck, *CurrentJob().TowPos);
    // Each showing plays the hook from its start.
    engine::Animator& hook =
        engine::Ref<engine::Animator>(Owner().GetComponent<engine::Animator>()).Required();
    hook.SetEnabled(true);
    // An animator without layers has no current state to replay.
    if (hook.LayerCount() > 0)
        hook.Play(hook.CurrentState(0), 0, 0.0f);
    OriginalTruck->SetActive(false);
}

void TowController::EnableStopButton() {
    LevelManager::Instance()->TowStopBtn->SetActive(true);
}

void TowController::StopAnimation() {
    StartCoroutine(StopAfterDelay());
}

engine::Routine TowController::StopAfterDelay() {
    co_await engine::Wait(StopDelay);
    OriginalTruck->SetActive(true);
    Owner().SetActive(false);
}

void TowController::TowStop() {
    LevelManager& driver = *LevelManager::Instance();
    PickPointData& job = CurrentJob();
    CraneOriginal->SetActive(false);
    CraneTowed->SetActive(true);
    OriginalTruck->SetActive(true);
    // The job's car seems to move onto the crane: its model there appears as the car standing in
    // the scene goes. TowPoint::Delivered hides this model again, using the same CarNo.
    DummyCar(job.CarNo).SetActive(true);
    job.TowCar->SetActive(false);
    job.PickPoint->SetActive(false);
    engine::GameObject& truck = *driver.PlayerMain;
    auto& camera =
        engine::Ref<vehicle::VehicleCameraConfig>(truck.GetComponent<vehicle::VehicleCameraConfig>())
            .Required();
    // Written before Apply, so that the call works with the new distance.
    camera.followDistance = TowFollowDistance;
    camera.Apply();
    PlaceAt(truck, *job.TowPos);
    // Ends the hold that TowPoint::PickedUp put on the truck. It comes after PlaceAt, so physics
    // takes over with the truck already at TowPos.
    engine::Ref<engine::Rigidbody>(truck.GetComponent<engine::Rigidbody>())->SetIsKinematic(false);
    // Hiding the object lets the next showing run OnEnable again for the next job.
    Owner().SetActive(false);
}
