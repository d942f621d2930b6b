#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
template <class T> class TypeBuilder;
}

// The truck's own on-screen controls give way to the robot's: while `robotControls` is shown
// the `truckControls` are hidden (both sticks sit in the same corner), and they come back
// with the truck.
class FormControls : public engine::Component {
public:
    static constexpr const char* TypeName = "FormControls";
    static void Describe(engine::TypeBuilder<FormControls>& type);

    engine::Ref<engine::GameObject> robotControls;              // the robot's controls (TpsSet)
    std::vector<engine::Ref<engine::GameObject>> truckControls; // hidden while robotControls shows

    void LateUpdate() override;
};
