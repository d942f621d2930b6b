#pragma once

#include "engine/core/Reflection.h"
#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A pressable widget: a player's press and release on it runs `onClick` while it is usable
// (shown, enabled, interactable). Players reach it through the UiSystem.
class Button : public Selectable {
public:
    static constexpr const char* TypeName = "Button";
    static void Describe(TypeBuilder<Button>& type);

    Event onClick; // the calls one click makes, in order

    // Runs onClick when usable, as a player's click would; false (nothing runs) otherwise.
    bool Click();

protected:
    const char* WidgetKind() const override { return "button"; }
};

} // namespace engine
