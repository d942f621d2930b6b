/*
 * Passes presses and releases through Hold to the virtual input, under a source name unique to
 * this control. The held flag is kept even when the world has no VirtualInput.
 */
#include "packages/touchinput/TouchButton.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "packages/touchinput/TouchSource.h"
#include "packages/touchinput/VirtualInput.h"

namespace touchinput {

void TouchButton::Describe(engine::TypeBuilder<TouchButton>& type) {
    type.Field("button", &TouchButton::button);
}

void TouchButton::Hold(bool held) {
    held_ = held;
    if (auto* input = GetWorld().GetSystem<VirtualInput>())
        input->SetButton(TouchSource(*this), button, held);
}

void TouchButton::OnPointerDown(const engine::PointerEvent&) {
    Hold(true);
}

void TouchButton::OnPointerUp(const engine::PointerEvent&) {
    Hold(false);
}

// A button hidden in mid-press must let go here, because its source keeps the last value set.
void TouchButton::OnDisable() {
    if (held_)
        Hold(false);
}

} // namespace touchinput
