#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// Makes its object's audio source follow the stored music or sound level.
class Volume : public engine::Component {
public:
    static constexpr const char* TypeName = "Volume";
    static void Describe(engine::TypeBuilder<Volume>& type);

    static constexpr float FirstLaunchLevel = 0.5f; // music and sound level until one is stored

    bool music = false; // follows "Music" (wins over `sound` when both are set)
    bool sound = false; // follows "Sound"

    // Stores 0.5 under "Music" and "Sound" where nothing is stored yet (a first launch),
    // then applies its own level.
    void Start() override;

    // Sets the source's volume to the stored level it follows (0 when never stored).
    void SetVolumeMusic();
};
