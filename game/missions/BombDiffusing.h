#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactHandler.h"

#include <string>
#include <vector>

namespace engine {
template <class T> class TypeBuilder;
class Slider;
} // namespace engine

// A bomb the robot defuses: walking into the trigger puts the robot at `des`, plays its
// "BombPlanting" animation and runs the slider down in ten steps 0.1 s apart, then counts
// one objective. Used once; the vehicle never defuses. When the level goes on afterwards,
// the robot's controls come back.
class BombDiffusing : public engine::Component, public engine::ContactHandler {
public:
    static constexpr const char* TypeName = "BombDiffusing";
    static void Describe(engine::TypeBuilder<BombDiffusing>& type);

    static constexpr float Step = 0.1f;      // progress taken off per step
    static constexpr float StepDelay = 0.1f; // seconds of game time between steps

    bool once = true;                         // not used yet; set at start
    float val = 1.0f;                         // remaining progress, 1 down to below 0; set at start
    engine::Ref<engine::GameObject> des;      // position and rotation given to the robot
    engine::Ref<engine::Slider> taskComplete; // shows val, 0..1

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The scene references this point lacks, by field name (empty when complete).
    std::vector<std::string> MissingReferences() const;

private:
    engine::Routine TaskCompletion();
};
