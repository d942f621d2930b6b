#include "packages/touchinput/VirtualButtonEvent.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "packages/touchinput/VirtualInput.h"

namespace touchinput {

void VirtualButtonEvent::Describe(engine::TypeBuilder<VirtualButtonEvent>& type) {
    type.Field("button", &VirtualButtonEvent::button)
        .Field("click", &VirtualButtonEvent::click)
        .Field("onDown", &VirtualButtonEvent::onDown)
        .Field("onUp", &VirtualButtonEvent::onUp);
}

void VirtualButtonEvent::Update() {
    const auto* input = GetWorld().GetSystem<VirtualInput>();
    if (!input)
        return;
    // A control behind a modal panel (instruction, pause, result) ignores its presses, as
    // its on-screen button does; a release still runs, so nothing stays held.
    const auto* ui = GetWorld().GetSystem<engine::UiSystem>();
    if (input->GetButtonDown(button) && !(ui && !ui->WhyBehindModal(Owner()).empty())) {
        if (engine::Button* target = click.Get())
            target->Click();
        onDown.Invoke(GetWorld());
    }
    if (input->GetButtonUp(button))
        onUp.Invoke(GetWorld());
}

} // namespace touchinput
