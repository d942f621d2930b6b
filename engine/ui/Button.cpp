/*
 * Registers the button's reflected fields and hands the world to onClick only when the widget is
 * usable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

bool Button::Click() {
    if (!IsUsable())
        return false;
    onClick.Invoke(GetWorld());
    return true;
}

} // namespace engine
