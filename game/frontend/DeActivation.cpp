/*
 * Cools a button down by clearing its interactable flag and setting it again through a delayed
 * Invoke. Both methods look the button up on their own object when they run, so no reference is
 * held during the delay.
 */
#include "game/frontend/DeActivation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace {
engine::Button& OwnButton(const engine::Component& self) {
    engine::Ref<engine::Button> button(self.Owner().GetComponent<engine::Button>());
    return button.Required();
}
} // namespace

void DeActivation::DeActivate() {
    OwnButton(*this).interactable = false;
    // A second press before the delay adds a second call; the first one re-enables.
    Invoke(
        "Active", [this] { Active(); }, delayTime);
}

// Can also be called as an operation to end the cool-down early; a call still scheduled then just
// sets the flag again.
void DeActivation::Active() {
    OwnButton(*this).interactable = true;
}

void DeActivation::Describe(engine::TypeBuilder<DeActivation>& type) {
    type.Field("delayTime", &DeActivation::delayTime)
        .Operation("DeActivate", &DeActivation::DeActivate)
        .Operation("Active", &DeActivation::Active);
}
