#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

// The splash screen's tap to play.
class TaptoPlayScript : public engine::Component {
public:
    static constexpr const char* TypeName = "TaptoPlayScript";
    static void Describe(engine::TypeBuilder<TaptoPlayScript>& type);

    // Loads the main menu by its scene name, not by build index.
    void LoadMenuScene();
};
