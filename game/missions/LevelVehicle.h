#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

// Gives a level its own vehicle (the digger of the obstacle level): when the level starts,
// before the player is placed, `vehicle` becomes the level driver's PlayerMain and vehicle
// form (Players[0]) and the chase camera's target. The scene's usual truck stays hidden.
class LevelVehicle : public engine::Component {
public:
    static constexpr const char* TypeName = "LevelVehicle";
    static void Describe(engine::TypeBuilder<LevelVehicle>& type);

    engine::Ref<engine::GameObject> vehicle; // hidden in the scene until the level places it

    void Awake() override;
};
