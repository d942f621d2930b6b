#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace effects {

// A one-off effect that hides itself: each time its object is shown it is hidden again
// `seconds` later, so whoever shows it can show it again next time (a hit flash, a spark).
class HideAfter : public engine::Component {
public:
    static constexpr const char* TypeName = "HideAfter";
    static void Describe(engine::TypeBuilder<HideAfter>& type);

    float seconds = 0.5f; // of game time, 0 or more

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace effects
