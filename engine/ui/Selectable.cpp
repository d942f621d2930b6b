/*
 * Builds the message that tells why a widget cannot be used, where an empty string means it can.
 * The checks run from the hidden object to the disabled or removed component to the interactable
 * flag, and the first that applies is the one reported.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

std::string WhyHidden(const GameObject& object) {
    if (object.ActiveInHierarchy())
        return {};
    const std::string self = "'" + object.Name() + "' is hidden";
    if (!object.ActiveSelf())
        return self;
    // Walks upwards, so the nearest hidden ancestor is named even when others above it are hidden
    // too.
    for (const GameObject* p = object.Parent(); p; p = p->Parent())
        if (!p->ActiveSelf())
            return self + ": its parent '" + p->Name() + "' is hidden";
    return self + ": it is not in the scene";
}

std::string Selectable::WhyNotUsable() const {
    const std::string kind = WidgetKind();
    if (std::string hidden = WhyHidden(Owner()); !hidden.empty())
        return kind + " " + hidden;
    if (!Enabled())
        return kind + " '" + Owner().Name() + "' is disabled";
    if (!IsActiveAndEnabled())
        return kind + " '" + Owner().Name() + "' is removed";
    if (!interactable)
        return kind + " '" + Owner().Name() + "' is not interactable";
    return {};
}

} // namespace engine
