#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
template <class T> class TypeBuilder;
}

// One of the digger's two lifter buttons: held, it turns the lifter arm (the player
// object's first child) by adding a growing step to its rotation's x component every frame.
// The tipping button empties the bucket (hides the arm's first child, the load) once x is
// above 0 and then holds the arm; the raising button stops once x is below -0.7.
class DiggerWork : public engine::Component, public engine::PointerHandler {
public:
    static constexpr const char* TypeName = "DiggerWork";
    static void Describe(engine::TypeBuilder<DiggerWork>& type);

    static constexpr float StepChange = 0.0001f; // change of `amount` per held frame
    static constexpr float RaiseLimit = -0.7f;   // x component below which raising stops
    static constexpr float TipLimit = 0.0f;      // x component above which the bucket empties

    engine::Ref<engine::GameObject> lifter; // the lifter arm; taken at start
    float amount = 0.0f;                    // step added to x each held frame; never reset
    bool ispressed = false;                 // the button is held
    bool down = false;                      // true tips towards emptying, false raises
    engine::Quaternion rot;                 // working copy of the lifter's local rotation

    void Start() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
};
