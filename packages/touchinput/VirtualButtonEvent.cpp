#include "packages/touchinput/VirtualButtonEvent.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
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
    if (input->GetButtonDown(button)) {
        if (engine::Button* target = click.Get())
            target->Click();
        onDown.Invoke(GetWorld());
    }
    if (input->GetButtonUp(button))
        onUp.Invoke(GetWorld());
}

} // namespace touchinput
