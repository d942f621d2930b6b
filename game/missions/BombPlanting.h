#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <class T> class TypeBuilder;
}

// A bomb handed over: 3 s of game time after the component starts, the bomb in the hands
// is hidden and the one on the ground shown, once and never back.
class BombPlanting : public engine::Component {
public:
    static constexpr const char* TypeName = "BombPlanting";
    static void Describe(engine::TypeBuilder<BombPlanting>& type);

    static constexpr float Delay = 3.0f; // seconds of game time from start to the hand-over

    engine::Ref<engine::GameObject> bombOnGround; // shown after the delay
    engine::Ref<engine::GameObject> bombInHands;  // hidden after the delay

    void Start() override;

private:
    engine::Routine BombActDelay();
};
