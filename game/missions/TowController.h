#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// The hook animation: on the level driver's TowAnimation object, with the animator that
// plays it. Shown by the tow button, it stands a stand-in truck at the job's TowPos and
// plays the hook; the animation calls EnableStopButton, and the stop button (through the
// level driver's TowStop) hangs the job's car from the player's crane and hands the truck
// back to the player.
class TowController : public engine::Component {
public:
    static constexpr const char* TypeName = "TowController";
    static void Describe(engine::TypeBuilder<TowController>& type);

    static constexpr float TowFollowDistance = 10.0f; // chase-camera distance while towing, units
    static constexpr float StopDelay = 3.0f;          // seconds StopAnimation waits

    std::vector<engine::Ref<engine::GameObject>> DummyCars; // car models on the crane, by car number from 1
    engine::Ref<engine::GameObject> DummyTruck;             // the truck model that plays the hook animation
    engine::Ref<engine::GameObject> OriginalTruck;          // the truck seen in play; hidden meanwhile
    engine::Ref<engine::GameObject> CraneOriginal;          // crane shown while nothing is towed
    engine::Ref<engine::GameObject> CraneTowed;             // crane shown while a car is towed

    void OnEnable() override;

    // Called by the hook animation: offers the stop button.
    void EnableStopButton();
    // Available to the hook animation: 3 s later shows the truck and ends the animation.
    void StopAnimation();
    // Finishes the hooking: the car hangs from the crane and the truck drives on from TowPos.
    void TowStop();

    // DummyCars[carNo - 1]; a number outside 1..DummyCars stops the caller like a missing reference.
    engine::GameObject& DummyCar(int carNo) const;
    // The scene references this controller lacks, by field name (empty when complete).
    std::vector<std::string> MissingReferences() const;

private:
    engine::Routine StopAfterDelay();
};
