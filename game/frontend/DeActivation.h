#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// A button cool-down: pressing makes the button unusable for `delayTime` seconds.
class DeActivation : public engine::Component {
public:
    static constexpr const char* TypeName = "DeActivation";
    static void Describe(engine::TypeBuilder<DeActivation>& type);

    float delayTime = 0.0f; // seconds of game time

    // Makes this object's button non-interactive and schedules Active() after delayTime.
    void DeActivate();
    // Makes the button interactive again.
    void Active();
};
