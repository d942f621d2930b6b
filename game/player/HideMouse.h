#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

// Holds and hides the mouse cursor in the window; Escape frees it and captures it again.
class HideMouse : public engine::Component {
public:
    static constexpr const char* TypeName = "HideMouse";
    static void Describe(engine::TypeBuilder<HideMouse>& type);

    void Awake() override;
    void Update() override;

    bool Captured() const { return MouseToggle; }

private:
    void Capture();

    bool MouseToggle = false; // true while the cursor is held and hidden
};
