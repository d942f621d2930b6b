#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Slider.h"

// The settings panel: the music and sound levels, kept under "Music" and "Sound".
class Settings : public engine::Component {
public:
    static constexpr const char* TypeName = "Settings";
    static void Describe(engine::TypeBuilder<Settings>& type);

    engine::Ref<engine::Slider> music; // music level
    engine::Ref<engine::Slider> sound; // sound-effect level

    // Sets the sliders from the stored levels (0.5 where none is stored) without storing
    // anything, and has every Volume apply its level.
    void Start() override;

    // Stores both sliders' values and has every Volume of the scene apply its level: the
    // handler of every change of either slider.
    void SetSound();
};
