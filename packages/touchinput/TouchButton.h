#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

namespace touchinput {

// An on-screen button that holds the virtual button `button` while a finger (or the mouse)
// is pressed on it. Hiding it lets go.
class TouchButton : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* TypeName = "TouchButton";
    static void Describe(engine::TypeBuilder<TouchButton>& type);

    std::string button = "Jump"; // the virtual button it holds

    bool Held() const { return held_; }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDisable() override;

private:
    void Hold(bool held);

    bool held_ = false;
};

} // namespace touchinput
