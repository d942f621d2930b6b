#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

// One tow job of a level: the car to hook at its pick-up point.
struct PickPointData {
    static constexpr const char* TypeName = "PickPointData";
    static void Describe(engine::TypeBuilder<PickPointData>& type);

    engine::Ref<engine::GameObject> PickPoint; // shown while this car is the current job
    engine::Ref<engine::GameObject> TowPos;    // world position and rotation of the truck while hooking
    engine::Ref<engine::GameObject> TowCar;    // the car at the pick-up point; hidden once hooked
    int CarNo = 0;                             // car model hanging from the crane, from 1
};
