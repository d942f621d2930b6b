#pragma once

#include "engine/core/Component.h"

#include <string>

namespace engine {

// Base of the widgets a player presses or drags (buttons, sliders).
class Selectable : public Component {
public:
    bool interactable = true; // false: shown greyed out, player input does nothing

    // The object is active in the hierarchy, this component enabled and interactable.
    bool IsUsable() const { return WhyNotUsable().empty(); }
    // Why a player could not use this widget now ("button 'Play' is hidden"), or "".
    std::string WhyNotUsable() const;

protected:
    // The word for this widget in messages: "button", "slider".
    virtual const char* WidgetKind() const = 0;
};

// Why `object` is not shown ("'Play' is hidden", "'Play' is hidden: its parent 'Menu' is
// hidden"), or "" when it is active in the hierarchy.
std::string WhyHidden(const GameObject& object);

} // namespace engine
