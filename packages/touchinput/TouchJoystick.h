#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace engine {
template <class T> class TypeBuilder;
}

namespace touchinput {

// An on-screen stick: a finger put down on its rectangle and dragged sets `horizontalAxis`
// and `verticalAxis` to the drag offset from where it went down over `radius`, each in
// [-1, 1] (the offset is held to the circle). Fingers come from the engine's touches (its
// own rectangle is hit-tested) or from a press the UI system hands it; lifting the finger
// or hiding the stick lets go.
class TouchJoystick : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* TypeName = "TouchJoystick";
    static void Describe(engine::TypeBuilder<TouchJoystick>& type);

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 120.0f; // drag for a full deflection, reference pixels of the canvas

    // Current deflection, each element in [-1, 1].
    engine::Vector2 Value() const { return value_; }
    // The finger holding it, or -1.
    int Finger() const { return finger_; }

    void Update() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDisable() override;

private:
    void Grab(int finger, engine::Vector2 canvasPoint);
    void Drag(engine::Vector2 canvasPoint);
    void Release();
    void Publish();

    int finger_ = -1;
    engine::Vector2 origin_; // canvas point where the finger went down
    engine::Vector2 value_;
};

} // namespace touchinput
