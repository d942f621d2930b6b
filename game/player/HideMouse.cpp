#include "game/player/HideMouse.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

void HideMouse::Describe(engine::TypeBuilder<HideMouse>& type) {
    type.ReadOnly("MouseToggle", &HideMouse::Captured);
}

void HideMouse::Awake() {
    MouseToggle = true;
    Capture();
}

void HideMouse::Update() {
    engine::Input* input = GetWorld().GetSystem<engine::Input>();
    if (!input)
        return;
    if (input->GetKeyDown("Escape"))
        MouseToggle = !MouseToggle;
    if (MouseToggle) {
        Capture();
    } else {
        input->SetCursorLocked(false);
        input->SetCursorVisible(true);
    }
}

void HideMouse::Capture() {
    // Our input knows only held or free; held in the window stands for both the centred
    // lock and the confinement that follows it.
    if (engine::Input* input = GetWorld().GetSystem<engine::Input>()) {
        input->SetCursorLocked(true);
        input->SetCursorVisible(false);
    }
}
